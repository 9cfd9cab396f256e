// libFuzzer harness for the CSV path: any bytes as a .csv file.
#include <cstdint>

#include "fuzz_file.h"
#include "sheet/csv/csv_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file(data, size);
  if (!file.ok()) return 0;
  const auto result = quarnel::sheet::read_csv_rows(file.path());
  check_reply(result);
  return 0;
}
