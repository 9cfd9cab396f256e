/*
 * Detects an encrypted workbook by reading just enough of a compound document to search its
 * directory entries for that stream name. The header gives the sector size, the first
 * allocation-table sectors and the start of the directory chain; the first loop gathers the rest
 * of the table's sectors, and next_in_chain then finds each directory sector's successor in them.
 * Every chain walk is capped at the file's sector count, and a sector outside the file ends the
 * search with false; only failed file reads are errors.
 */
#include "sheet/xlsx/compound_document.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quarnel::sheet {

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirectoryEntryBytes = 128;

std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

class Reader {
 public:
  // The header fills slot 0, so sector n starts at byte (n+1)·size: a 2048-byte file with 512-byte
  // sectors has a count of 4 and readable sectors 0 to 2. A partial trailing sector is dropped by
  // the division.
  Reader(const FileHandle& file, std::uint64_t file_size, unsigned shift)
      : file_(file), sector_size_(std::size_t{1} << shift), sector_count_(file_size / sector_size_) {}

  std::size_t sector_size() const { return sector_size_; }
  // Sectors the file can hold: a bound on every chain walked here.
  std::uint64_t sector_count() const { return sector_count_; }

  // Reads sector `n` into `out`; false when it lies outside the file.
  Result<bool> sector(std::uint32_t n, std::vector<unsigned char>& out) const {
    if (n > kMaxRegularSector || std::uint64_t{n} + 1 >= sector_count_) return false;
    out.resize(sector_size_);
    auto read = file_.read_at(reinterpret_cast<char*>(out.data()), sector_size_,
                              static_cast<off_t>((std::uint64_t{n} + 1) * sector_size_));
    if (!read) return read.take_error();
    // A short read also counts as lying outside the file.
    return *read == sector_size_;
  }

 private:
  const FileHandle& file_;
  std::size_t sector_size_;
  std::uint64_t sector_count_;
};

bool is_encrypted_package_name(const unsigned char* entry) {
  static constexpr char kName[] = "EncryptedPackage";
  const std::uint16_t name_bytes = u16(entry + 0x40);
  // For the 16-letter name that is 34 bytes, 17 UTF-16 units; each unit is then compared with the
  // ASCII letter.
  if (name_bytes != (sizeof kName) * 2) return false;  // UTF-16 with its terminator
  for (std::size_t k = 0; k < sizeof kName - 1; ++k)
    if (u16(entry + 2 * k) != static_cast<unsigned char>(kName[k])) return false;
  return entry[0x42] == 2;  // a stream
}

}  // namespace

Result<bool> is_encrypted_workbook(const FileHandle& file) {
  unsigned char header[512];
  auto read = file.read_at(reinterpret_cast<char*>(header), sizeof header, 0);
  if (!read) return read.take_error();
  if (*read < sizeof header || std::memcmp(header, kSignature, sizeof kSignature) != 0) return false;
  const std::uint16_t shift = u16(header + 0x1E);
  // Only shifts 9 and 12, that is 512- and 4096-byte sectors, are accepted; anything else is not
  // taken for a compound document.
  if (shift != 9 && shift != 12) return false;
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return false;
  const Reader reader(file, static_cast<std::uint64_t>(info.st_size), shift);
  const std::size_t per_sector = reader.sector_size() / 4;

  // The sectors that hold the allocation table: 109 in the header, the rest
  // in a chain of further sectors whose last entry points to the next.
  std::vector<std::uint32_t> table_sectors;
  const std::uint32_t table_sector_count = u32(header + 0x2C);
  for (std::size_t k = 0; k < kHeaderDifatEntries && table_sectors.size() < table_sector_count; ++k)
    table_sectors.push_back(u32(header + 0x4C + 4 * k));
  std::vector<unsigned char> sector;
  std::uint32_t next = u32(header + 0x44);
  for (std::uint64_t steps = 0; next <= kMaxRegularSector && table_sectors.size() < table_sector_count &&
                                steps < reader.sector_count();
       ++steps) {
    auto got = reader.sector(next, sector);
    if (!got) return got.take_error();
    if (!*got) return false;
    // A further sector holds per_sector - 1 entries, 127 with 512-byte sectors, because its last
    // slot links to the next.
    for (std::size_t k = 0; k + 1 < per_sector && table_sectors.size() < table_sector_count; ++k)
      table_sectors.push_back(u32(sector.data() + 4 * k));
    next = u32(sector.data() + 4 * (per_sector - 1));
  }

  const auto next_in_chain = [&](std::uint32_t n) -> Result<std::uint32_t> {
    // Entry n lives in table sector n / per_sector at slot n % per_sector: with 128 entries per
    // sector, sector 300 is found at slot 44 of the third. A missing or unreadable table sector
    // reads as end of chain, so the walk stops quietly.
    const std::size_t which = n / per_sector;
    if (which >= table_sectors.size()) return kEndOfChain;
    std::vector<unsigned char> table;
    auto got = reader.sector(table_sectors[which], table);
    if (!got) return got.take_error();
    if (!*got) return kEndOfChain;
    return u32(table.data() + 4 * (n % per_sector));
  };

  // Walk the directory chain; the file's sector count bounds a looping chain.
  std::uint32_t directory = u32(header + 0x30);
  for (std::uint64_t steps = 0; directory <= kMaxRegularSector && steps < reader.sector_count(); ++steps) {
    auto got = reader.sector(directory, sector);
    if (!got) return got.take_error();
    if (!*got) return false;
    // A 512-byte sector holds four directory entries, a 4096-byte one 32.
    for (std::size_t offset = 0; offset + kDirectoryEntryBytes <= sector.size(); offset += kDirectoryEntryBytes)
      if (is_encrypted_package_name(sector.data() + offset)) return true;
    auto following = next_in_chain(directory);
    if (!following) return following.take_error();
    directory = *following;
  }
  return false;
}

}  // namespace quarnel::sheet
