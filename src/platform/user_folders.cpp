#include "platform/user_folders.h"

#include <glib.h>

namespace quarnel {

std::string documents_folder_from(const char* desktop_documents, std::string_view home) {
  if (desktop_documents && *desktop_documents) return desktop_documents;
  std::string folder(home);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "Documents";
}

std::string documents_folder() {
  return documents_folder_from(g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS), g_get_home_dir());
}

}  // namespace quarnel
