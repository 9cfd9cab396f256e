// Built only while the command bridge (src/bridge/page_services.cpp) is absent.
#include "page_services.h"

namespace quarnel {

void install_page_services(const PageServices&) {}

bool handle_bridge_request(WebKitURISchemeRequest*) { return false; }

}  // namespace quarnel
