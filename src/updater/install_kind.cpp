/*
 * Classifies downloaded bytes by their leading signature and pulls an installable payload out of
 * ZIP archives. package_format recognises the ELF header, an ar archive whose first member is
 * debian-binary, and the ZIP signatures. installable_of passes ELF and Debian bytes through
 * unchanged. For a ZIP it opens the archive in memory and returns the first entry, in index order,
 * that is itself ELF or Debian.
 */
#include "updater/install_kind.h"

#include <zip.h>

#include <memory>

namespace quarnel::updater {

namespace {

// No package comes near this; an entry that inflates further is not read.
constexpr zip_uint64_t kMaxEntryBytes = zip_uint64_t{2} << 30;

bool starts_with(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

Result<std::string> read_entry(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
  std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) return failure(std::string("Zip error: ") + zip_strerror(archive));
  std::string bytes(size, '\0');
  zip_int64_t read = zip_fread(file.get(), bytes.data(), size);
  // A short read fails as well, so a returned entry always has exactly the declared size.
  if (read < 0 || static_cast<zip_uint64_t>(read) != size) {
    return failure(std::string("Zip error: ") + zip_file_strerror(file.get()));
  }
  return bytes;
}

}  // namespace

PackageFormat package_format(std::string_view bytes) {
  if (starts_with(bytes, "\x7F" "ELF")) return PackageFormat::elf;
  // After the 8-byte ar global header comes the first member's header, whose name field must begin
  // with debian-binary.
  if (starts_with(bytes, "!<arch>\n") && bytes.substr(8, 64).find("debian-binary") == 0) return PackageFormat::deb;
  // A local file header, an empty archive's end record, or a spanned-archive marker.
  if (starts_with(bytes, "PK\x03\x04") || starts_with(bytes, "PK\x05\x06") || starts_with(bytes, "PK\x07\x08")) {
    return PackageFormat::zip;
  }
  return PackageFormat::unknown;
}

Result<Installable> installable_of(std::string bytes) {
  PackageFormat format = package_format(bytes);
  if (format == PackageFormat::elf || format == PackageFormat::deb) return Installable{format, std::move(bytes)};
  if (format != PackageFormat::zip) return failure(kInvalidFormatText);

  zip_error_t error;
  zip_error_init(&error);
  // Flag 0 leaves the buffer owned by bytes, which outlives the archive within this call.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string text = std::string("Zip error: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    return failure(text);
  }
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    // zip_open_from_source does not take the source on failure, so it is freed here.
    zip_source_free(source);
    std::string text = std::string("Zip error: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    return failure(text);
  }
  zip_error_fini(&error);
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    auto index = static_cast<zip_uint64_t>(i);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) continue;
    // Empty entries and entries beyond 2 GiB are skipped without failing the archive, while an
    // entry that fails to read fails it.
    if (stat.size == 0 || stat.size > kMaxEntryBytes) continue;
    auto entry = read_entry(archive.get(), index, stat.size);
    if (!entry) return entry.take_error();
    PackageFormat inner = package_format(*entry);
    if (inner == PackageFormat::elf || inner == PackageFormat::deb) return Installable{inner, std::move(*entry)};
  }
  return failure(kNotInArchiveText);
}

}  // namespace quarnel::updater
