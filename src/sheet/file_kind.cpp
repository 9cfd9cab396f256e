#include "sheet/file_kind.h"

namespace quarnel::sheet {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_drive(std::string_view component) {
  return component.size() == 2 && component[1] == ':' &&
         ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'));
}

// Compares the full Unicode lower-case form of `extension` with a lower-case
// ASCII word. Every character whose lower-case mapping is pure ASCII is A-Z
// or U+212A KELVIN SIGN (which lower-cases to "k"); any other non-ASCII
// character keeps a non-ASCII byte in its lower-case form and so can never
// match an ASCII word. Folding exactly these is therefore the full rule here.
bool lower_case_equals(std::string_view extension, std::string_view word) {
  std::size_t i = 0;
  for (const char expected : word) {
    if (i >= extension.size()) return false;
    char c = extension[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
      ++i;
    } else if (extension.substr(i, 3) == "\xE2\x84\xAA") {  // U+212A
      c = 'k';
      i += 3;
    } else {
      ++i;
    }
    if (c != expected) return false;
  }
  return i == extension.size();
}

}  // namespace

std::optional<std::string_view> file_name_of(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && is_separator(path[end - 1])) --end;
  if (end == 0) return std::nullopt;  // empty, or a root alone
  std::size_t start = end;
  while (start > 0 && !is_separator(path[start - 1])) --start;
  const std::string_view name = path.substr(start, end - start);
  if (name == "..") return std::nullopt;
  if (start == 0 && is_drive(name)) return std::nullopt;
  return name;
}

std::string_view extension_of(std::string_view path) {
  const auto name = file_name_of(path);
  if (!name) return {};
  const std::size_t dot = name->rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name->substr(dot + 1);
}

FileKind file_kind_of_extension(std::string_view extension) {
  if (lower_case_equals(extension, "xlsx")) return FileKind::Workbook;
  if (lower_case_equals(extension, "csv")) return FileKind::Csv;
  return FileKind::Unsupported;
}

}  // namespace quarnel::sheet
