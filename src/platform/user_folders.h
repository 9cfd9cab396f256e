#pragma once
// The user's folders that the file-system scope and the path module name.

#include <string>
#include <string_view>

namespace quarnel {

// The desktop's Documents folder; $HOME/Documents where the desktop names none.
std::string documents_folder();
// The application's local-data folder: the user's data folder and the identifier.
std::string app_local_data_folder(std::string_view identifier);

// The rule behind documents_folder(), given what the desktop and $HOME say.
std::string documents_folder_from(const char* desktop_documents, std::string_view home);

}  // namespace quarnel
