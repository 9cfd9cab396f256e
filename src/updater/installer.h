#pragma once
// Installing verified package bytes on Linux, by what the bytes are: an ELF
// executable replaces the running one in place; a Debian package is written to
// a new temporary folder for the system's software installer.

#include <string>

#include "common/result.h"
#include "updater/install_kind.h"

namespace quarnel::updater {

struct InstallTarget {
  std::string executable;   // the running program's file
  std::string temp_root;    // where the installer's folder is made
  std::string product;      // "Quarnel"
};

struct Installed {
  PackageFormat format;  // elf or deb
  std::string path;      // the replaced executable, or the written package
};

// The old executable stays whole when anything fails.
Result<Installed> install_package(const InstallTarget& target, const std::string& version, std::string bytes);

}  // namespace quarnel::updater
