// The command fuzzer's stand-in for launching the desktop's default program:
// a fuzzed call must not start programs.
#include "platform/open_default.h"

namespace quarnel {

Status open_with_default_program(std::string_view) { return success(); }
Status open_uri_with_default_program(std::string_view) { return success(); }

}  // namespace quarnel
