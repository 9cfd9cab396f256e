// Finds the largest command reply that the web view hands to the page and the
// page can JSON.parse: the page asks for replies of growing size over a
// script-message channel with reply, as the bridge uses ("ok:" + a JSON array
// of row objects), and reports for each size whether it arrived and parsed.
// A reply that does not arrive within 180 s counts as not delivered.
//   reply_probe <MiB,MiB,...> [wide]
// "wide" puts one character above U+00FF into the rows, so the page holds the
// reply as a 16-bit string. Prints one line per size and at the end
// `mb reply_delivered[_wide] <largest size that parsed>`.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "reply_rows.h"

namespace {

bool wide = false;
std::size_t largest_parsed = 0;

std::string reply_of(std::size_t bytes) {
  return reply_rows(wide ? "ok:[{\"Note\":\"\xE2\x82\xAC\"}," : "ok:[", bytes);
}

void reply_with(WebKitScriptMessageReply* reply, JSCValue* value) {
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  char* text = jsc_value_to_string(value);
  const std::string message = text;
  g_free(text);
  JSCContext* context = jsc_value_get_context(value);
  if (message.rfind("note ", 0) == 0 || message.rfind("result ", 0) == 0) {
    std::printf("%s\n", message.c_str() + message.find(' ') + 1);
    std::fflush(stdout);
    const std::size_t mib = std::strtoull(message.c_str() + message.find(' ') + 1, nullptr, 10);
    if (message.find(" parsed ") != std::string::npos && mib > largest_parsed) largest_parsed = mib;
    reply_with(reply, jsc_value_new_null(context));
    return TRUE;
  }
  if (message == "done") {
    std::printf("mb reply_delivered%s %zu\n", wide ? "_wide" : "", largest_parsed);
    gtk_main_quit();
    return TRUE;
  }
  const std::size_t mib = std::strtoull(message.c_str(), nullptr, 10);
  std::string answer = reply_of(mib << 20);
  GBytes* bytes = g_bytes_new(answer.data(), answer.size());
  std::string().swap(answer);
  reply_with(reply, jsc_value_new_string_from_bytes(context, bytes));
  g_bytes_unref(bytes);
  return TRUE;
}

// The page's process ending (a crash, or killed for its memory) is a failed size.
void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
  std::printf("failed: the web process ended (%s)\n",
              reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crashed");
  std::printf("mb reply_delivered%s %zu\n", wide ? "_wide" : "", largest_parsed);
  gtk_main_quit();
}

const char* kPage = R"(<!doctype html><script>
const sizes = [SIZES];
const TIMEOUT = {};
async function probe() {
  const channel = window.webkit.messageHandlers.probe;
  for (const mib of sizes) {
    let outcome;
    try {
      const started = performance.now();
      const answer = await Promise.race([channel.postMessage(String(mib)),
                                         new Promise((resolve) => setTimeout(() => resolve(TIMEOUT), 180000))]);
      if (answer === TIMEOUT) throw new Error('no reply within 180 s');
      const received = performance.now();
      if (typeof answer !== 'string') throw new Error('not a string');
      await channel.postMessage('note ' + mib + ' received ' + answer.length + ' chars in ' +
                                Math.round(received - started) + ' ms');
      const rows = JSON.parse(answer.slice(3));
      outcome = 'parsed ' + rows.length + ' rows in ' + Math.round(performance.now() - received) + ' ms';
    } catch (e) { outcome = 'failed: ' + String(e && e.message || e); }
    await channel.postMessage('result ' + mib + ' ' + outcome);
    if (!outcome.startsWith('parsed')) break;
  }
  channel.postMessage('done');
}
probe();
</script>)";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  std::string page = kPage;
  page.replace(page.find("SIZES"), 5, argc > 1 ? argv[1] : "256,512,768,1020,1024");
  wide = argc > 2 && std::string(argv[2]) == "wide";
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "probe", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::probe", G_CALLBACK(on_message), nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), "http://localhost/");
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_main();
  return 0;
}
