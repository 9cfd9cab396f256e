#pragma once
// `get_machine_fingerprint_cmd`: an identifier of this machine for bug reports.
// The raw machine id must never leave the machine (machine-id(5)), so the
// answer is an application-specific keyed hash of it.

#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

inline constexpr std::string_view kUnknownMachine = "unknown-machine";

// HMAC-SHA256 of the trimmed id under the application's fixed key, as 64
// lower-case hex digits; "unknown-machine" when there is no id.
std::string machine_fingerprint(std::optional<std::string_view> machine_id);

// Reads /etc/machine-id on every call; never fails.
std::string get_machine_fingerprint_cmd();

}  // namespace quarnel
