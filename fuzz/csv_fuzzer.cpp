// libFuzzer harness for the CSV path: any bytes as a .csv file.
#include <cstdint>

#include "fuzz_file.h"
#include "sheet/csv_rows.h"
#include "sheet/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file(data, size);
  if (!file.ok()) return 0;
  const auto result = quarnel::sheet::read_csv_rows(file.path());
  // A reply is always one JSON array of valid UTF-8.
  if (result.ok() && (result.value().front() != '[' || result.value().back() != ']' ||
                      !quarnel::sheet::is_valid_utf8(result.value())))
    __builtin_trap();
  return 0;
}
