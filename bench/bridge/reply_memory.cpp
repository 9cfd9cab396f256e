// The host's peak memory while it answers the page with one large command
// reply, through the bridge's own answer (bridge/reply_value) and, as the
// peer in the same run, through the copying answer it replaced ("ok:" put
// before a copy of the text, copied again into bytes for the engine).
//   reply_memory <MiB> bridge|copying
// Prints `mb host_reply_peak_<mode> <growth of the peak over the memory
// before the reply was made>`; the reply itself counts once in it.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bridge/reply_value.h"
#include "reply_rows.h"

namespace {

std::size_t mib = 256;
bool copying = false;
long base_kib = 0;

long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
  return 0;
}

void answer_copying(WebKitScriptMessageReply* reply, JSCContext* context, const quarnel::CommandReply& answer) {
  std::string text = std::string(answer.ok ? "ok:" : "err:") + answer.text;
  GBytes* bytes = g_bytes_new(text.data(), text.size());
  JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  g_bytes_unref(bytes);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  char* text = jsc_value_to_string(value);
  const std::string message = text;
  g_free(text);
  JSCContext* context = jsc_value_get_context(value);
  if (message == "ask") {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    base_kib = status_kib("VmRSS:");
    quarnel::CommandReply answer = quarnel::CommandReply::success(reply_rows("[", mib << 20));
    if (copying) {
      answer_copying(reply, context, answer);
    } else {
      quarnel::GObjectPtr<JSCValue> reply_value = quarnel::reply_value(context, std::move(answer));
      webkit_script_message_reply_return_value(reply, reply_value.get());
    }
    return TRUE;
  }
  std::printf("%s\n", message.c_str());
  std::printf("mb host_reply_peak_%s_%zu %ld\n", copying ? "copying" : "bridge", mib,
              (status_kib("VmHWM:") - base_kib) / 1024);
  std::fflush(stdout);
  webkit_script_message_reply_return_value(reply, jsc_value_new_null(context));
  gtk_main_quit();
  return TRUE;
}

const char* kPage = R"(<!doctype html><script>
(async () => {
  const channel = window.webkit.messageHandlers.probe;
  const answer = await channel.postMessage('ask');
  const text = Array.isArray(answer) ? answer[1] : answer.slice(3);
  channel.postMessage('note received ' + text.length + ' chars');
})();
</script>)";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc > 1) mib = std::strtoull(argv[1], nullptr, 10);
  copying = argc > 2 && std::string(argv[2]) == "copying";
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "probe", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::probe", G_CALLBACK(on_message), nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "http://localhost/");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_main();
  return 0;
}
