// The workbook's zip container, read through libzip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sheet/shared/file_handle.h"
#include "sheet/shared/reply.h"
#include "common/result.h"
#include "sheet/xlsx/xml_reader.h"

struct zip;
struct zip_file;

namespace quarnel::sheet {

// No real workbook part comes near this (a 100,000-wire sheet inflates to
// about 70 MiB and its reply is smaller still); a part that inflates further
// is refused as a zip bomb, also when its directory entry claims less.
inline constexpr std::uint64_t kMaxInflatedPartBytes = kMaxReplyBytes;

class ZipArchive {
 public:
  // Takes the file over. Errors: "Zip error: <libzip's text>". A part that
  // inflates beyond `max_part_bytes` fails as a "Zip error: " too.
  static Result<ZipArchive> open(FileHandle file, std::uint64_t max_part_bytes = kMaxInflatedPartBytes);

  ZipArchive(ZipArchive&&) noexcept = default;
  ZipArchive& operator=(ZipArchive&&) noexcept = default;
  ~ZipArchive();

  // Part names compare without regard to ASCII case, as the package format
  // wants: relationships may name xl/SharedStrings.xml for xl/sharedStrings.xml.
  bool contains(const std::string& name) const;
  // The part's inflated bytes as a stream, UTF-16 text (with its byte-order
  // mark) given as UTF-8. A missing part gives "File not found '<name>'".
  Result<std::unique_ptr<ByteSource>> open_part(const std::string& name) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  ZipArchive(zip* archive, std::uint64_t max_part_bytes) : archive_(archive), max_part_bytes_(max_part_bytes) {}
  // The entry's index, or -1.
  std::int64_t locate(const std::string& name) const;
  std::unique_ptr<zip, Closer> archive_;
  std::uint64_t max_part_bytes_;
};

}  // namespace quarnel::sheet
