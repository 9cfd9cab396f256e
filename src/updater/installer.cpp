/*
 * Installs a downloaded package according to its kind. An ELF executable is written atomically
 * over the running program's file. A Debian package is written into a fresh private temporary
 * folder, and its path is returned for a system installer. Classification and ZIP unpacking come
 * from installable_of, and version appears only in the Debian folder and file names.
 */
#include "updater/installer.h"

#include <glib.h>

#include <cerrno>

#include "platform/atomic_write.h"
#include "platform/glib_ptr.h"
#include "sheet/shared/os_error.h"

namespace quarnel::updater {

namespace {

Result<std::string> write_debian_package(const InstallTarget& target, const std::string& version,
                                         const std::string& bytes) {
  std::string prefix = target.product + "-" + version;
  // With product P and version 1.2.0 this yields <temp_root>/P-1.2.0-updater-XXXXXX.
  // g_mkdtemp_full replaces the X's with a unique suffix and creates the folder for its owner
  // only.
  GCharPtr folder(g_build_filename(target.temp_root.c_str(), (prefix + "-updater-XXXXXX").c_str(), nullptr));
  if (!g_mkdtemp_full(folder.get(), 0700)) return failure(sheet::os_error_text(errno));
  GCharPtr file(g_build_filename(folder.get(), (prefix + "-installer.deb").c_str(), nullptr));
  if (auto written = write_file_atomically(file.get(), bytes); !written) return written.take_error();
  return std::string(file.get());
}

}  // namespace

Result<Installed> install_package(const InstallTarget& target, const std::string& version, std::string bytes) {
  auto installable = installable_of(std::move(bytes));
  if (!installable) return installable.take_error();
  if (installable->format == PackageFormat::elf) {
    // A new file beside the program, with its permissions, renamed over it.
    if (auto replaced = write_file_atomically(target.executable, installable->bytes); !replaced) {
      return replaced.take_error();
    }
    return Installed{PackageFormat::elf, target.executable};
  }
  // installable_of yields only elf or deb, so this is the Debian case.
  auto written = write_debian_package(target, version, installable->bytes);
  if (!written) return written.take_error();
  return Installed{PackageFormat::deb, std::move(*written)};
}

}  // namespace quarnel::updater
