#pragma once
// A large command reply for the bridge's benchmarks: `start`, then rows of
// about 100 bytes, as a netlist row is, up to `bytes` in all, closing the array.

#include <string>

inline std::string reply_rows(std::string start, std::size_t bytes) {
  static const std::string row =
      R"({"From":"X1","Pin":"12","To":"X22","Wire":"W1000","Colour":"RD","Gauge":0.5,"Length":1200},)";
  std::string text = std::move(start);
  text.reserve(bytes + row.size() + 8);
  while (text.size() + row.size() < bytes) text += row;
  text.back() = ']';
  return text;
}
