#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <webkit2/webkit2.h>

namespace quarnel {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

/**
 * Answers a request of our scheme with a body held in memory, its content type
 * and headers. The answer keeps the body until WebKit has read it: no copy.
 */
void finish_scheme_request(WebKitURISchemeRequest* request, unsigned status, std::string_view content_type,
                           const HeaderList& headers, std::string body);

}  // namespace quarnel
