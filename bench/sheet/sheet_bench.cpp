// Times the spreadsheet reader on one file: the reply goes to /dev/null.
// Usage: sheet_bench <file> [runs]     prints "ms <median>"
//        sheet_bench --memory <file>   prints "peak_rss_mb" and "reply_mb"
//        sheet_bench --refusal <file>  prints "ms", "peak_rss_mb" and "error <text>"
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sheet/sheet.h"

namespace {

bool parse_to_null(const char* path, std::size_t* reply_bytes) {
  auto result = quarnel::sheet::parse_spreadsheet(path);
  if (!result) {
    std::fprintf(stderr, "sheet_bench: %s\n", result.error().c_str());
    return false;
  }
  std::FILE* sink = std::fopen("/dev/null", "wb");
  std::fwrite(result->data(), 1, result->size(), sink);
  std::fclose(sink);
  if (reply_bytes) *reply_bytes = result->size();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--memory") == 0) {
    std::size_t reply = 0;
    if (!parse_to_null(argv[2], &reply)) return 1;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_mb %.1f\nreply_mb %.1f\n", usage.ru_maxrss / 1024.0, reply / 1048576.0);
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "--refusal") == 0) {
    // A file the reader must refuse: how long that takes, and its memory.
    const auto start = std::chrono::steady_clock::now();
    const auto result = quarnel::sheet::parse_spreadsheet(argv[2]);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ms %.2f\npeak_rss_mb %.1f\nerror %s\n", ms, usage.ru_maxrss / 1024.0,
                result ? "(none: the file was read)" : result.error().c_str());
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: sheet_bench <file> [runs] | --memory <file> | --refusal <file>\n");
    return 2;
  }
  const int runs = argc >= 3 ? std::atoi(argv[2]) : 5;
  std::vector<double> times;
  for (int k = 0; k < runs; ++k) {
    const auto start = std::chrono::steady_clock::now();
    if (!parse_to_null(argv[1], nullptr)) return 1;
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("ms %.2f\n", times[times.size() / 2]);
  return 0;
}
