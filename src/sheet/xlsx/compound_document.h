// Encrypted workbooks are stored in a compound document (the older binary
// container) holding an "EncryptedPackage" stream instead of a zip archive.
#pragma once

#include "sheet/shared/file_handle.h"
#include "common/result.h"

namespace quarnel::sheet {

// True when the file is a compound document whose directory names an
// "EncryptedPackage" stream. False for anything else (also for a damaged
// compound document, which then fails as a zip archive).
Result<bool> is_encrypted_workbook(const FileHandle& file);

}  // namespace quarnel::sheet
