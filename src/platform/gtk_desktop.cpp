/*
 * Implements the desktop on GTK: native file choosers for open and save, modal message boxes, and
 * idle callbacks that end or restart the program. Each dialog call heap-allocates a record holding
 * the caller's callback and releases it into the GTK "response" signal. The response handler takes
 * the record back into a unique_ptr, so it is freed when the answer is delivered. Every text shown
 * to the user passes through bounded_dialog_text first. A save answer may gain the chosen filter's
 * extension, and if that file exists it goes through one more replace confirmation before the
 * caller's callback sees it.
 */
#include "platform/gtk_desktop.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/gobject_ptr.h"
#include "platform/dialog_text.h"
#include "platform/file_filters.h"
#include "platform/glib_ptr.h"
#include "platform/open_default.h"
#include "platform/relaunch.h"

namespace quarnel {

namespace {

namespace fs = std::filesystem;

// Message boxes block input to the main window and are destroyed with it if the window goes first.
constexpr auto kBoxFlags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);

// One chooser on screen: its filters (to tell which one was chosen) and what
// to do with the answer. Freed when the answer has been given.
template <typename Answer>
struct Chooser {
  GObjectPtr<GtkFileChooserNative> native;
  std::vector<FileFilter> filters;
  // Index for index with filters, which is how chosen_filter maps the GTK filter the user picked
  // back to ours.
  std::vector<GtkFileFilter*> gtk_filters;  // owned by the chooser
  std::function<void(Answer)> done;
};

GtkFileChooserNative* new_chooser(GtkWindow* parent, GtkFileChooserAction action,
                                  const std::optional<std::string>& title, const char* accept) {
  // The shortened title is held in a local so its c_str stays valid through the call; with no
  // title, null is passed.
  const std::optional<std::string> shown = title ? std::optional(bounded_dialog_text(*title)) : std::nullopt;
  return gtk_file_chooser_native_new(shown ? shown->c_str() : nullptr, parent, action, accept, "_Cancel");
}

template <typename Answer>
void add_filters(Chooser<Answer>& chooser) {
  for (const FileFilter& filter : chooser.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, bounded_dialog_text(filter.name).c_str());
    for (const std::string& extension : filter.extensions) {
      // A lone "*" matches every file; any other extension becomes a case-blind pattern, all of
      // them added to the same GTK filter.
      std::string pattern = extension == "*" ? "*" : case_insensitive_pattern(extension);
      gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    }
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser.native.get()), gtk_filter);
    chooser.gtk_filters.push_back(gtk_filter);
  }
}

bool is_folder(const std::string& path) {
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable path from throwing; such a path reads as
  // not a folder.
  return fs::is_directory(path, ec);
}

// A default path that is a folder starts there; a file path starts in its
// folder with the name filled in (save) or selected (open).
void apply_default_path(GtkFileChooser* chooser, const std::optional<std::string>& default_path, bool saving) {
  // An absent or empty default path leaves the chooser where GTK starts it.
  if (!default_path || default_path->empty()) return;
  const std::string& path = *default_path;
  if (is_folder(path)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  fs::path as_path(path);
  std::string folder = as_path.parent_path().string();
  std::string name = as_path.filename().string();
  // The folder is set only when it exists, so a path in a missing folder changes only the name, if
  // anything.
  if (!folder.empty() && is_folder(folder)) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  if (saving) {
    if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
  } else if (fs::exists(path)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
}

template <typename Answer>
const FileFilter* chosen_filter(const Chooser<Answer>& chooser) {
  GtkFileFilter* current = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser.native.get()));
  for (std::size_t i = 0; i < chooser.gtk_filters.size(); ++i) {
    // Found by position: the GTK filter at index i was made from filters[i] in add_filters. Null
    // when the current filter is none of ours.
    if (chooser.gtk_filters[i] == current) return &chooser.filters[i];
  }
  return nullptr;
}

template <typename Answer>
void show(Chooser<Answer>* chooser, GCallback on_response) {
  // The record is the signal's data and is freed only by the response handler that takes it back.
  g_signal_connect(chooser->native.get(), "response", on_response, chooser);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser->native.get()), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser->native.get()));
}

std::vector<std::string> chosen_files(GtkFileChooser* chooser) {
  std::vector<std::string> files;
  // GTK hands back a new list of newly allocated strings, so both the list and every string are
  // freed once copied.
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = names; item; item = item->next) {
    files.emplace_back(static_cast<const char*>(item->data));
  }
  g_slist_free_full(names, g_free);
  return files;
}

void on_open_response(GtkNativeDialog*, gint response, gpointer data) {
  // Owning the record first frees it however this returns; a cancelled or closed chooser answers
  // with an empty list.
  std::unique_ptr<Chooser<std::vector<std::string>>> chooser(static_cast<Chooser<std::vector<std::string>>*>(data));
  std::vector<std::string> files;
  if (response == GTK_RESPONSE_ACCEPT) files = chosen_files(GTK_FILE_CHOOSER(chooser->native.get()));
  chooser->done(std::move(files));
}

// GTK confirmed only the name as typed; a name that gained its extension is
// asked about again when that file exists.
void confirm_replace(GtkWindow* parent, const std::string& path, std::function<void(std::optional<std::string>)> done) {
  fs::path as_path(path);
  GtkWidget* dialog = gtk_message_dialog_new(parent, kBoxFlags,
                                             GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                             "A file named “%s” already exists.  Do you want to replace it?",
                                             bounded_dialog_text(as_path.filename().string()).c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog),
                                           "The file already exists in “%s”.  Replacing it will overwrite its "
                                           "contents.",
                                           bounded_dialog_text(as_path.parent_path().filename().string()).c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  struct Pending {
    std::string path;
    std::function<void(std::optional<std::string>)> done;
  };
  auto pending = std::make_unique<Pending>(Pending{path, std::move(done)});
  // The unary plus turns the captureless lambda into the plain function pointer that G_CALLBACK
  // needs.
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* box, gint response, gpointer data) {
                     std::unique_ptr<Pending> owned(static_cast<Pending*>(data));
                     gtk_widget_destroy(GTK_WIDGET(box));
                     // The box is destroyed before done runs; Replace answers with the extended
                     // path, and Cancel or closing the box answers with no path.
                     owned->done(response == GTK_RESPONSE_ACCEPT ? std::optional<std::string>(owned->path)
                                                                 : std::nullopt);
                   }),
                   pending.release());  // the response handler takes it back
  gtk_widget_show(dialog);
}

struct SaveChooser : Chooser<std::optional<std::string>> {
  GtkWindow* parent = nullptr;
};

void on_save_response(GtkNativeDialog*, gint response, gpointer data) {
  std::unique_ptr<SaveChooser> chooser(static_cast<SaveChooser*>(data));
  // Cancel, or a choice with no local filename, answers with no path.
  if (response != GTK_RESPONSE_ACCEPT) return chooser->done(std::nullopt);
  GCharPtr name(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser->native.get())));
  if (!name) return chooser->done(std::nullopt);
  const std::string typed(name.get());
  // Typing "report" with a CSV filter chosen gives "report.csv". GTK's own overwrite check saw
  // only "report", so an existing "report.csv" goes to confirm_replace, which takes over done.
  const std::string path = with_filter_extension(typed, chosen_filter(*chooser), chooser->filters);
  std::error_code ec;
  if (path != typed && fs::exists(path, ec)) return confirm_replace(chooser->parent, path, std::move(chooser->done));
  chooser->done(path);
}

// Only warning and error change the icon; info falls through to the information type.
GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning: return GTK_MESSAGE_WARNING;
    case MessageKind::error: return GTK_MESSAGE_ERROR;
    case MessageKind::info: break;
  }
  return GTK_MESSAGE_INFO;
}

}  // namespace

void GtkDesktop::open_dialog(OpenDialogRequest request, std::function<void(std::vector<std::string>)> done) {
  auto chooser = std::make_unique<Chooser<std::vector<std::string>>>();
  chooser->native.reset(new_chooser(window_, GTK_FILE_CHOOSER_ACTION_OPEN, request.title, "_Open"));
  chooser->filters = std::move(request.filters);
  chooser->done = std::move(done);
  add_filters(*chooser);
  GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser->native.get());
  gtk_file_chooser_set_select_multiple(file_chooser, request.multiple);
  apply_default_path(file_chooser, request.default_path, false);
  // From here the record belongs to the signal; the caller's done runs only from on_open_response.
  show(chooser.release(), G_CALLBACK(on_open_response));  // on_open_response takes it back
}

void GtkDesktop::save_dialog(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) {
  auto chooser = std::make_unique<SaveChooser>();
  chooser->native.reset(new_chooser(window_, GTK_FILE_CHOOSER_ACTION_SAVE, request.title, "_Save"));
  chooser->filters = std::move(request.filters);
  chooser->done = std::move(done);
  chooser->parent = window_;
  add_filters(*chooser);
  GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser->native.get());
  // GTK asks before overwriting the name as typed; on_save_response covers a name that gains an
  // extension.
  gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
  apply_default_path(file_chooser, request.default_path, true);
  show<std::optional<std::string>>(chooser.release(), G_CALLBACK(on_save_response));  // taken back there
}

void GtkDesktop::message_dialog(MessageRequest request, std::function<void(bool)> done) {
  GtkWidget* dialog = gtk_message_dialog_new(window_, kBoxFlags,
                                             message_type(request.kind),
                                             request.ok_cancel ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                             bounded_dialog_text(request.text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), bounded_dialog_text(request.title).c_str());
  // Enter presses OK; with ok_cancel, Cancel or closing the box answers false.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  auto pending = std::make_unique<std::function<void(bool)>>(std::move(done));
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* box, gint response, gpointer data) {
                     std::unique_ptr<std::function<void(bool)>> owned(static_cast<std::function<void(bool)>*>(data));
                     gtk_widget_destroy(GTK_WIDGET(box));
                     (*owned)(response == GTK_RESPONSE_OK);
                   }),
                   pending.release());  // the response handler takes it back
  gtk_widget_show(dialog);
}

Status GtkDesktop::open_address(const std::string& address) { return open_uri_with_default_program(address); }

void GtkDesktop::restart() {
  // The window is destroyed from an idle callback, so restart returns and the current handler
  // finishes before the loop ends.
  relaunch_at_exit();
  // Closing the window ends the loop, and the process ends with status 0.
  g_idle_add(+[](gpointer window) -> gboolean {
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
  },
             window_);
}

void GtkDesktop::exit(int status) {
  // Deferred to the next loop pass, so the caller's handler finishes first; the status travels in
  // the pointer itself through GINT_TO_POINTER.
  g_idle_add(+[](gpointer code) -> gboolean {
    std::exit(GPOINTER_TO_INT(code));
  },
             GINT_TO_POINTER(status));
}

}  // namespace quarnel
