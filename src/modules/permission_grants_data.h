#pragma once
#include <string_view>

namespace quarnel {
// permission_grants.json, compiled in (generated at configure time).
std::string_view permission_grants_json();
}  // namespace quarnel
