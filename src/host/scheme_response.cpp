/*
 * Turns an in-memory body into a WebKit scheme response. The string is moved into GBytes without a
 * copy, read through a memory stream, and sent with its status, content type and headers.
 */
#include "scheme_response.h"

#include <utility>

#include "gobject_ptr.h"

namespace quarnel {

void finish_scheme_request(WebKitURISchemeRequest* request, unsigned status, std::string_view content_type,
                           const HeaderList& headers, std::string body) {
  const std::string type(content_type);
  // Taken before the move, because body is empty afterwards.
  const auto size = static_cast<gint64>(body.size());
  GBytesPtr bytes = bytes_owning(std::move(body));
  // The stream keeps its own reference to the bytes, so releasing both locals at return leaves the
  // body alive for WebKit to read.
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), size));
  // A null reason phrase lets WebKit use the standard text for the status.
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  SoupMessageHeaders* list = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Also as a header, so the page's own fetches see it.
  soup_message_headers_append(list, "Content-Type", type.c_str());
  for (const auto& [name, value] : headers) soup_message_headers_append(list, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), list);  // takes the list
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace quarnel
