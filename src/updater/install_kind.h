#pragma once
// What the downloaded bytes are, told by their first bytes, and the ZIP case:
// the first entry of the archive that is one of the installable kinds.

#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel::updater {

enum class PackageFormat { elf, deb, zip, unknown };

inline constexpr const char kInvalidFormatText[] = "invalid updater binary format";
inline constexpr const char kNotInArchiveText[] = "binary for the current target not found in the archive";

PackageFormat package_format(std::string_view bytes);

struct Installable {
  PackageFormat format;  // elf or deb
  std::string bytes;
};

// ELF and Debian packages as they are; a ZIP archive by its first such entry.
Result<Installable> installable_of(std::string bytes);

}  // namespace quarnel::updater
