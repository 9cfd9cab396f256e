/*
 * Reads a whole file's raw bytes into a string, giving nothing when opening or reading it fails.
 */
#include "platform/machine_id.h"

#include <fstream>
#include <sstream>

namespace quarnel {

std::optional<std::string> read_machine_id(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace quarnel
