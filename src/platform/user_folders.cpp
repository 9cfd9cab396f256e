#include "platform/user_folders.h"

#include <glib.h>

#include <filesystem>

namespace quarnel {

namespace {

std::string comparable(std::string_view folder) {
  std::string text = std::filesystem::path(folder).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string documents_folder_from(const char* desktop_documents, std::string_view home) {
  // A desktop that marks Documents as disabled names the home folder itself;
  // taking that (or the root) would open every file of the user to the page.
  if (desktop_documents && *desktop_documents) {
    const std::string folder = comparable(desktop_documents);
    if (folder != "/" && folder != comparable(home)) return desktop_documents;
  }
  std::string folder(home);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "Documents";
}

std::string documents_folder() {
  return documents_folder_from(g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS), g_get_home_dir());
}

}  // namespace quarnel
