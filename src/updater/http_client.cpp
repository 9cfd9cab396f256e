/*
 * Performs a blocking HTTPS GET with libsoup and streams the response to the caller's callbacks.
 * http_get checks the scheme, then builds a session with the user agent, time-out and optional
 * proxy, and adds the caller's headers. It may also accept one test certificate loaded from a
 * file. Redirects are watched through a RedirectGuard, whose cancellable aborts the send when a
 * redirect leaves https. The response head goes to on_head, and the body is read in fixed-size
 * chunks to on_chunk until it ends or a callback returns false.
 */
#include "updater/http_client.h"

#include <libsoup/soup.h>

#include <array>
#include <mutex>

#include "host/gobject_ptr.h"
#include "platform/glib_ptr.h"

namespace quarnel::updater {

namespace {

// Big enough that a fast download is few events, small enough to show progress.
constexpr gsize kChunkBytes = 256 * 1024;


// The test certificate is its own authority, and holds for the names it
// carries only: an unknown authority is the one failure it may have.
gboolean accept_test_certificate(SoupMessage*, GTlsCertificate* peer, GTlsCertificateFlags errors, gpointer trusted) {
  // Returning TRUE accepts the certificate. It must be the very one loaded from the file, and any
  // flagged problem other than an unknown authority still rejects it.
  return g_tls_certificate_is_same(peer, G_TLS_CERTIFICATE(trusted)) &&
         (errors & ~G_TLS_CERTIFICATE_UNKNOWN_CA) == 0;
}

// A redirect may not leave https: the request is cancelled before it is sent.
struct RedirectGuard {
  // Passed to soup_session_send, so cancelling it from the restarted handler makes the send fail.
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  // The redirect target that was refused; when non-empty, the send's own error is replaced by the
  // https error.
  std::string refused;
};

void on_restarted(SoupMessage* message, gpointer data) {
  auto* guard = static_cast<RedirectGuard*>(data);
  GUri* uri = soup_message_get_uri(message);
  // An https target lets the restart go on untouched.
  if (uri && g_strcmp0(g_uri_get_scheme(uri), "https") == 0) return;
  GCharPtr text(uri ? g_uri_to_string(uri) : g_strdup(""));
  guard->refused = text.get();
  g_cancellable_cancel(guard->cancellable.get());
}

Error from_gerror(GError* raw, const char* fallback, std::chrono::seconds stall_timeout) {
  GErrorPtr error(raw);
  // The stall text is used only when the time-out in force is the stall limit, signalled by a
  // positive stall_timeout. Otherwise the client's own message is used, or the fallback when the
  // error has none.
  if (stall_timeout.count() > 0 && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
    return failure(stalled_text(stall_timeout));
  }
  return failure(error && error->message ? error->message : fallback);
}

// The session counts whole seconds; a part of one counts as one. The shorter
// of the caller's time-out and the stall limit holds.
guint session_timeout_seconds(const HttpGet& request) {
  guint seconds = static_cast<guint>(request.stall_timeout.count());
  if (request.options.timeout_ms) {
    // Rounded up, so 1,500 ms asks for 2 seconds.
    guint asked = (*request.options.timeout_ms + 999) / 1000;
    if (seconds == 0 || asked < seconds) seconds = asked;
  }
  return seconds;
}

}  // namespace

std::string stalled_text(std::chrono::seconds stall_timeout) {
  return "the server sent no data for " + std::to_string(stall_timeout.count()) + " seconds; the request was given up";
}

Status require_https(std::string_view url) {
  // A string that does not parse as a URI counts as not https.
  GUri* parsed = g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, nullptr);
  bool https = parsed && g_strcmp0(g_uri_get_scheme(parsed), "https") == 0;
  if (parsed) g_uri_unref(parsed);
  if (!https) return failure("update addresses must use https: " + std::string(url));
  return success();
}

Status http_get(const HttpGet& request) {
  if (auto https = require_https(request.url); !https) return https;
  const RequestOptions& options = request.options;
  GObjectPtr<SoupSession> session(soup_session_new_with_options("user-agent", request.user_agent.c_str(), nullptr));
  // With a 30 s stall limit and 1,500 ms asked, this is 2 seconds. That differs from 30, so stall
  // becomes 0 and a time-out keeps the client's text. With 40,000 ms asked it stays 30, and a
  // time-out reads as stalled.
  guint timeout = session_timeout_seconds(request);
  // A caller's time-out shorter than the stall limit keeps the client's own text.
  std::chrono::seconds stall =
      timeout == request.stall_timeout.count() ? request.stall_timeout : std::chrono::seconds(0);
  if (timeout > 0) soup_session_set_timeout(session.get(), timeout);
  if (!options.proxy.empty()) {
    GObjectPtr<GProxyResolver> resolver(g_simple_proxy_resolver_new(options.proxy.c_str(), nullptr));
    soup_session_set_proxy_resolver(session.get(), resolver.get());
  }
  GObjectPtr<SoupMessage> message(soup_message_new("GET", request.url.c_str()));
  if (!message) return failure("invalid update address: " + request.url);
  SoupMessageHeaders* request_headers = soup_message_get_request_headers(message.get());
  for (const auto& [name, value] : options.headers) soup_message_headers_append(request_headers, name.c_str(), value.c_str());
  // Set after the caller's headers, so any Accept among them is replaced rather than sent twice.
  soup_message_headers_replace(request_headers, "Accept", request.accept.c_str());
  GObjectPtr<GTlsCertificate> trusted;
  if (!request.trusted_certificate.empty()) {
    // A file that cannot be loaded leaves trusted empty, and then only the system's authorities
    // count.
    trusted.reset(g_tls_certificate_new_from_file(request.trusted_certificate.c_str(), nullptr));
  }
  if (trusted) g_signal_connect(message.get(), "accept-certificate", G_CALLBACK(accept_test_certificate), trusted.get());

  RedirectGuard guard;
  // The guard lives on this stack frame, which outlives the send, so the handler's pointer stays
  // valid throughout.
  g_signal_connect(message.get(), "restarted", G_CALLBACK(on_restarted), &guard);

  GError* raw_error = nullptr;
  GObjectPtr<GInputStream> body(soup_session_send(session.get(), message.get(), guard.cancellable.get(), &raw_error));
  // A refused redirect is reported with the https text for its target, and the cancellation error
  // is freed unused.
  if (!guard.refused.empty()) {
    GErrorPtr ignored(raw_error);
    return require_https(guard.refused);
  }
  if (!body) return from_gerror(raw_error, "the request failed", stall);

  ResponseHead head;
  head.status = soup_message_get_status(message.get());
  const char* reason = soup_message_get_reason_phrase(message.get());
  // An empty or missing reason phrase falls back to libsoup's standard phrase for the status code.
  head.reason = reason && *reason ? reason : soup_status_get_phrase(head.status);
  SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());
  // A length is given only when the response declares one; chunked or close-delimited bodies leave
  // it empty.
  if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
    head.content_length = static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
  }
  if (request.on_head && !request.on_head(head)) {
    g_input_stream_close(body.get(), nullptr, nullptr);
    return success();
  }

  std::string buffer(kChunkBytes, '\0');
  for (;;) {
    gsize count = 0;
    // read_all fills the whole buffer unless the body ends, so a short count marks the last chunk.
    bool read = g_input_stream_read_all(body.get(), buffer.data(), buffer.size(), &count, nullptr, &raw_error);
    if (!read) return from_gerror(raw_error, "the download failed", stall);
    if (count == 0) break;
    if (request.on_chunk && !request.on_chunk(std::string_view(buffer.data(), count))) break;
    if (count < buffer.size()) break;
  }
  g_input_stream_close(body.get(), nullptr, nullptr);
  return success();
}

}  // namespace quarnel::updater
