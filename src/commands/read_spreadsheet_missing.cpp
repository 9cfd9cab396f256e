// Built only while the spreadsheet reader is not part of the tree.

#include "commands/read_spreadsheet.h"

namespace quarnel {

Result<std::string> read_spreadsheet(std::string_view) {
  return failure("the spreadsheet reader is not part of this build");
}

}  // namespace quarnel
