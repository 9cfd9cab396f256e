#pragma once
// Starting the program again once this process ends normally: the same
// executable with the same arguments (the program path itself excluded).

#include <string>
#include <vector>

namespace quarnel {

// The file of the running program. After an update renamed a new file over
// it, the kernel's link reads "<path> (deleted)": the path is still the program's.
std::string running_executable();

// The arguments this process was started with, after the program path.
std::vector<std::string> current_arguments();

// Registers the start for when the process exits. A start that fails is only
// written to standard error; the exit status stays as it is.
void relaunch_at_exit();

}  // namespace quarnel
