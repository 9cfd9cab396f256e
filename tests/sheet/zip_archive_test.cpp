#include <gtest/gtest.h>

#include "sheet/shared/file_handle.h"
#include "sheet/xlsx/zip_archive.h"
#include "support/temp_dir.h"
#include "workbook_fixture.h"

namespace quarnel::sheet {
namespace {

// Reads the part to its end, or gives the error text.
std::string inflate(const std::string& zip, const std::string& part, std::uint64_t limit) {
  const quarnel::testing::TempDir dir;
  auto file = FileHandle::open_read_only(dir.write("a.zip", zip));
  auto archive = ZipArchive::open(std::move(*file), limit);
  if (!archive) return archive.error();
  auto source = archive->open_part(part);
  if (!source) return source.error();
  std::string out;
  char buffer[1000];
  for (;;) {
    auto n = (*source)->read(buffer, sizeof buffer);
    if (!n) return n.error();
    if (*n == 0) return out;
    out.append(buffer, *n);
  }
}

TEST(ZipArchive, BoundsWhatAPartInflatesTo) {
  const std::string data(10000, 'x');
  EXPECT_EQ(inflate(testing::zip_bytes({{"a.xml", data}}), "a.xml", 10000), data);
  // A directory entry that tells the truth is refused before inflating.
  EXPECT_EQ(inflate(testing::zip_bytes({{"a.xml", data}}), "a.xml", 4096),
            "Zip error: 'a.xml' inflates beyond the limit of 4096 bytes");
  // One that claims less than the data holds is stopped while inflating, as
  // soon as it passes its claim, however far below the limit.
  const std::string deflated = testing::raw_deflate(data);
  EXPECT_EQ(inflate(testing::zip_claiming_size({}, "a.xml", 9999, deflated), "a.xml", 1 << 20),
            "Zip error: 'a.xml' inflates beyond the 9999 bytes its directory entry declares");
  EXPECT_EQ(inflate(testing::zip_claiming_size({}, "a.xml", 1000, deflated), "a.xml", 4096),
            "Zip error: 'a.xml' inflates beyond the 1000 bytes its directory entry declares");
  EXPECT_EQ(inflate(testing::zip_bytes({{"a.xml", data}}), "b.xml", 4096), "File not found 'b.xml'");
}

TEST(ZipArchive, DamagedDataIsAZipError) {
  std::string zip = testing::zip_bytes({{"a.xml", std::string(10000, 'x') + std::string(10000, 'y')}});
  const std::size_t data = zip.find("a.xml") + 5;  // the deflated bytes follow the local header's name
  for (std::size_t k = data + 2; k < data + 12; ++k) zip[k] = static_cast<char>(zip[k] ^ 0x5A);
  const std::string result = inflate(zip, "a.xml", kMaxInflatedPartBytes);
  EXPECT_EQ(result.rfind("Zip error: ", 0), 0u) << result;
}

}  // namespace
}  // namespace quarnel::sheet
