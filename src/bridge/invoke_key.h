#pragma once
// The run's invoke key: made once per run, given to the page's start-up
// script, and carried back by every call.

#include <string>
#include <string_view>

namespace quarnel {

std::string make_invoke_key();
bool invoke_key_matches(std::string_view expected, std::string_view given);

}  // namespace quarnel
