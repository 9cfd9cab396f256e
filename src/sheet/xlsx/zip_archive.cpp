/*
 * Reads workbook parts out of a zip archive through libzip and hands each one out as a stream.
 * open takes over a file descriptor. open_part finds an entry by exact name, then by ASCII
 * case-insensitive name, and refuses it when its directory entry already declares more than the
 * part limit. It then wraps the inflating PartSource in Utf8TextSource and, for entries declared
 * at 1 MiB or more, in a PrefetchingSource. PartSource enforces the limit again while inflating,
 * because a declared size can understate the data.
 */
#include "sheet/xlsx/zip_archive.h"

#include <zip.h>

#include <optional>

#include "sheet/xlsx/ascii_case.h"
#include "sheet/xlsx/prefetching_source.h"
#include "sheet/xlsx/utf8_text_source.h"

namespace quarnel::sheet {

namespace {

// Compared with the declared size only: an entry whose size libzip does not report counts as 0 and
// is never prefetched.
constexpr std::uint64_t kPrefetchFromBytes = 1 << 20;

std::string zip_error_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = std::string("Zip error: ") + zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::string zip_error_text(zip_error_t* error) {
  return std::string("Zip error: ") + zip_error_strerror(error);
}

std::string too_large_text(const std::string& name, std::uint64_t limit) {
  // Limits of 1 MiB or more are shown in whole MiB, rounded down, so 1,500,000 bytes reads "1
  // MiB".
  return "Zip error: '" + name + "' inflates beyond the limit of " +
         (limit >= (1u << 20) ? std::to_string(limit >> 20) + " MiB" : std::to_string(limit) + " bytes");
}

std::string beyond_declared_text(const std::string& name, std::uint64_t size) {
  return "Zip error: '" + name + "' inflates beyond the " + std::to_string(size) + " bytes its directory entry declares";
}

// A part's inflated bytes, stopped one byte past the size its directory entry
// declares (more is a damaged or crafted archive) or past the limit.
class PartSource final : public ByteSource {
 public:
  // The effective limit is the smaller of the declared size and the caller's limit, and the error
  // text names whichever one applies. With 1,000 bytes declared and a 64 MiB limit, limit_ is
  // 1,000; with nothing declared, it is the caller's limit.
  PartSource(zip_file_t* file, std::string name, std::optional<std::uint64_t> declared, std::uint64_t limit)
      : file_(file),
        name_(std::move(name)),
        size_(declared.value_or(0)),
        limit_(declared && *declared < limit ? *declared : limit),
        limit_text_(declared && *declared < limit ? beyond_declared_text(name_, *declared) : too_large_text(name_, limit)) {}
  ~PartSource() override { zip_fclose(file_); }
  PartSource(const PartSource&) = delete;
  PartSource& operator=(const PartSource&) = delete;

  // The declared size, or 0 when the directory entry gives none.
  std::uint64_t size_hint() const override { return size_; }

  Result<std::size_t> read(char* buffer, std::size_t size) override {
    // Ask for one byte past the limit so that reaching it is seen.
    const std::uint64_t room = limit_ + 1 - total_;
    if (size > room) size = static_cast<std::size_t>(room);
    const zip_int64_t n = zip_fread(file_, buffer, size);
    if (n < 0) return Error{zip_error_text(zip_file_get_error(file_))};
    total_ += static_cast<std::uint64_t>(n);
    if (total_ > limit_) return Error{limit_text_};
    return static_cast<std::size_t>(n);
  }

 private:
  zip_file_t* file_;
  std::string name_;
  std::uint64_t size_;
  std::uint64_t limit_;
  std::string limit_text_;
  std::uint64_t total_ = 0;
};

}  // namespace

// zip_discard frees the archive without writing anything back, which fits an archive opened
// read-only.
void ZipArchive::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipArchive::~ZipArchive() = default;

Result<ZipArchive> ZipArchive::open(FileHandle file, std::uint64_t max_part_bytes) {
  int code = 0;
  zip_t* archive = zip_fdopen(file.get(), ZIP_RDONLY, &code);
  if (archive == nullptr) return Error{zip_error_text(code)};
  // On success libzip owns the descriptor; on failure the FileHandle still holds it and closes it.
  file.release();  // the archive closes it now
  return ZipArchive(archive, max_part_bytes);
}

std::int64_t ZipArchive::locate(const std::string& name) const {
  const zip_int64_t exact = zip_name_locate(archive_.get(), name.c_str(), 0);
  if (exact >= 0) return exact;
  // By hand rather than ZIP_FL_NOCASE, whose folding follows the locale.
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  // Scans the entries in index order, so the lowest-indexed match wins when names differ only in
  // case.
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* entry = zip_get_name(archive_.get(), static_cast<zip_uint64_t>(index), 0);
    if (entry != nullptr && equals_ignoring_ascii_case(entry, name)) return index;
  }
  return -1;
}

bool ZipArchive::contains(const std::string& name) const { return locate(name) >= 0; }

Result<std::unique_ptr<ByteSource>> ZipArchive::open_part(const std::string& name) const {
  const zip_int64_t index = locate(name);
  if (index < 0) return Error{"File not found '" + name + "'"};
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
    return Error{zip_error_text(zip_get_error(archive_.get()))};
  // An early refusal based on the directory alone; PartSource still stops the stream if the data
  // inflates past what was declared.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > max_part_bytes_) return Error{too_large_text(name, max_part_bytes_)};
  zip_file_t* file = zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) return Error{zip_error_text(zip_get_error(archive_.get()))};
  const auto declared = (stat.valid & ZIP_STAT_SIZE) ? std::optional<std::uint64_t>(stat.size) : std::nullopt;
  const std::uint64_t size = declared.value_or(0);
  // PartSource now owns the zip_file_t and closes it when the stream is destroyed.
  auto text = Utf8TextSource::open(std::make_unique<PartSource>(file, name, declared, max_part_bytes_), name);
  if (!text) return text.take_error();
  std::unique_ptr<ByteSource> part = std::move(*text);
  // Large parts (the sheet) inflate on a thread of their own while they are parsed.
  if (size >= kPrefetchFromBytes) return std::unique_ptr<ByteSource>(std::make_unique<PrefetchingSource>(std::move(part)));
  return std::unique_ptr<ByteSource>(std::move(part));
}

}  // namespace quarnel::sheet
