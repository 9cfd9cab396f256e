#pragma once
// The user's Documents folder (the local-data folder is the host's app_paths.h).

#include <string>
#include <string_view>

namespace quarnel {

// The desktop's Documents folder; $HOME/Documents where the desktop names none.
std::string documents_folder();

// The rule behind documents_folder(), given what the desktop and $HOME say.
std::string documents_folder_from(const char* desktop_documents, std::string_view home);

}  // namespace quarnel
