#pragma once
#include <optional>
#include <string>

namespace quarnel {

// The contents of /etc/machine-id as they are, or nothing when it cannot be read.
std::optional<std::string> read_machine_id(const std::string& path = "/etc/machine-id");

}  // namespace quarnel
