// The module commands as the page calls them: arguments, scope, answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "assets/json_whitespace.h"
#include "modules/fs_module.h"
#include "modules/path_module.h"
#include "modules/shell_module.h"
#include "support/fifo.h"
#include "test_support.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Encodes a string as a JSON string literal, quotes and escapes included, to compare with a
// reply's text.
std::string json_text(const std::string& text) { return json(text).dump(); }

class ModulesTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so temp exists before harness uses its path; outside
  // lies in the same temp tree but outside the harness's Documents, hence outside the scope.
  ModulesTest() : harness(temp.path()), outside(temp.path() / "elsewhere") { fs::create_directories(outside); }

  // Goes through the harness, which applies the grant check, argument parsing and scope, and
  // returns the CommandReply the page would see.
  CommandReply call(const std::string& name, CallArgs args = json::object(), json options = json::object()) {
    return harness.answer(name, std::move(args), std::move(options));
  }
  std::string in_documents(const std::string& name) const { return harness.folders.document + "/" + name; }
  std::string elsewhere(const std::string& name) const { return (outside / name).string(); }

  TempDir temp;
  Harness harness;
  fs::path outside;
};

TEST_F(ModulesTest, WriteThenReadInDocuments) {
  const std::string file = in_documents("Quarnel_Example_Project/Input/Example_Harness.csv");
  // Recursive mkdir also creates the missing "Quarnel_Example_Project" parent; a command with
  // nothing to return answers the JSON text "null".
  EXPECT_EQ(call("plugin:fs|mkdir", json{{"path", in_documents("Quarnel_Example_Project/Input")}, {"recursive", true}}),
            ok("null"));
  EXPECT_EQ(call("plugin:fs|exists", json{{"path", file}}), ok("false"));
  EXPECT_EQ(call("plugin:fs|write_text_file", json{{"path", file}, {"contents", "ID,From\n1,J1\n"}}), ok("null"));
  EXPECT_EQ(call("plugin:fs|exists", json{{"path", file}}), ok("true"));
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", file}}), plain("ID,From\n1,J1\n"));
  const std::string folder = in_documents("Quarnel_Example_Project");
  // Reading a folder fails with the system's text and number after "failed to read file" and the
  // path.
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", folder}}),
            err("failed to read file " + folder + ": Is a directory (os error 21)"));
}

// Reading a FIFO once blocked the window until a writer came, for ever if none did.
TEST_F(ModulesTest, ReadTextRefusesAFifoAtOnce) {
  const Fifo fifo(in_documents("pipe.json"), "{}");
  const std::string link = in_documents("link.json");
  fs::create_symlink(fifo.path(), link);
  // Both the pipe and a link to it are refused, naming the pipe's own path, so the link is
  // followed and the file type is checked before any read.
  for (const std::string& path : {fifo.path(), link}) {
    EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", path}}),
              err("failed to read file " + fifo.path() + ": Not a regular file"))
        << path;
  }
}

TEST_F(ModulesTest, ReadTextSkipsTheByteOrderMarkAndReplacesInvalidBytes) {
  // decode_text drops one leading UTF-8 byte order mark and turns each invalid byte into U+FFFD,
  // the bytes EF BF BD.
  EXPECT_EQ(decode_text("\xEF\xBB\xBFID"), "ID");
  EXPECT_EQ(decode_text("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(decode_text("\xEF\xBB\xBF\xEF\xBB\xBFx"), "\xEF\xBB\xBFx") << "only one mark is skipped";
  EXPECT_EQ(decode_text("Stra\xC3\x9F" "e"), "Stra\xC3\x9F" "e");
  // As the page's decoder: a NUL is text, a cut-off sequence is one replacement.
  EXPECT_EQ(decode_text(std::string("a\0b", 3)), std::string("a\0b", 3));
  // E2 82 starts a three-byte sequence that 'z' cuts short; the two bytes give one replacement
  // character, not two.
  EXPECT_EQ(decode_text("\xE2\x82z"), "\xEF\xBF\xBDz");
  write_text(in_documents("bom.csv"), "\xEF\xBB\xBFWire\xFE");
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", in_documents("bom.csv")}}),
            plain("Wire\xEF\xBF\xBD"));
  // Whole files of any length: empty, and longer than any one read with a fault near its end.
  write_text(in_documents("empty.qnl"), "");
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", in_documents("empty.qnl")}}), plain(""));
  // 300,001 bytes then a two-byte character, an invalid byte and "end": decoding must hold across
  // read boundaries, so the character stays whole and only FF is replaced.
  const std::string long_run(300001, 'x');
  write_text(in_documents("long.qnl"), long_run + "\xC3\xA9\xFF" "end");
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", in_documents("long.qnl")}}),
            plain(long_run + "\xC3\xA9\xEF\xBF\xBD" "end"));
  // Every character a JSON string would escape comes back as it was.
  const std::string awkward("{\"a\\b\"}\x01\x1F\b\f\n\r\t\0\x7F\xE2\x80\xA8\xF0\x9F\x94\x8C" "12345678\"", 32);
  write_text(in_documents("awkward.qnl"), awkward);
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", in_documents("awkward.qnl")}}), plain(awkward));
}

// What the page parses must be the file's value, and a file that is not JSON must stay one.
TEST(JsonWhiteSpace, DropsOnlyWhatNoParserReads) {
  // Whitespace goes only where removing it cannot join two tokens or change a string; each text
  // here that is not valid JSON comes back byte for byte, and text of only whitespace becomes
  // empty.
  const std::pair<std::string, std::string> cases[] = {
      {"{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}", "{\"a\":[1,2],\"b\":{}}"},
      {" \t\r\n[ true , null ]\n ", "[true,null]"},
      {"{\"a b\": \" x , y \"}", "{\"a b\":\" x , y \"}"},
      {"[\"q\\\" ] \", \"\\\\\" , 1]", "[\"q\\\" ] \",\"\\\\\",1]"},
      {"[1 2]", "[1 2]"},
      {"\"a\" \"b\"", "\"a\" \"b\""},
      {"tr ue", "tr ue"},
      {"[1,\u00a0 2]", "[1,\u00a0 2]"},
      {"[\"unclosed  ,  ]", "[\"unclosed  ,  ]"},
      {"[\"ends in \\", "[\"ends in \\"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [text, kept] : cases) EXPECT_EQ(without_json_white_space(text), kept) << text;
}

TEST_F(ModulesTest, ReadTextAsJsonComesWithoutIndentation) {
  // A mark, an indented body, a multi-byte key and an invalid byte: with json true the text is
  // decoded and then loses its indentation, with false it is only decoded, and a non-boolean
  // option fails.
  write_text(in_documents("p.qnl"), "\xEF\xBB\xBF{\n  \"Stra\xC3\x9F" "e\": [\n    \"a b\"\xFF\n  ]\n}");
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", in_documents("p.qnl")}, {"json", true}}),
            plain("{\"Stra\xC3\x9F" "e\":[\"a b\"\xEF\xBF\xBD]}"));
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", in_documents("p.qnl")}, {"json", false}}),
            plain("{\n  \"Stra\xC3\x9F" "e\": [\n    \"a b\"\xEF\xBF\xBD\n  ]\n}"));
  EXPECT_FALSE(call("plugin:fs|read_text_file", json{{"path", in_documents("p.qnl")}, {"json", "yes"}}).ok);
}

TEST_F(ModulesTest, MkdirFailuresAndPlainMkdir) {
  const std::string folder = in_documents("Exports");
  // Plain mkdir makes a new folder, recursive mkdir on an existing folder succeeds, plain mkdir on
  // it fails with "File exists", and plain mkdir with a missing parent fails.
  EXPECT_EQ(call("plugin:fs|mkdir", json{{"path", folder}}), ok("null"));
  EXPECT_EQ(call("plugin:fs|mkdir", json{{"path", folder}, {"recursive", true}}), ok("null"));
  EXPECT_EQ(call("plugin:fs|mkdir", json{{"path", folder}}),
            err("failed to create directory " + folder + ": File exists (os error 17)"));
  EXPECT_EQ(call("plugin:fs|mkdir", json{{"path", in_documents("a/b")}}),
            err("failed to create directory " + in_documents("a/b") + ": No such file or directory (os error 2)"));
  // Argument errors name the argument and the command, then describe the mismatch in one wording
  // shared by every command.
  EXPECT_EQ(call("plugin:fs|mkdir", json{{"path", folder}, {"recursive", "yes"}}),
            err("invalid args `recursive` for command `mkdir`: invalid type: string \"yes\", expected a boolean"));
}

// A file, or a whole project's text, as the payload of the raw-bytes path: the
// path in the options passes the same scope as a named argument does.
TEST_F(ModulesTest, WritesTakeAPayloadWithThePathInTheOptions) {
  // Eleven bytes including a NUL and bytes that are not UTF-8, sent as a raw payload so they
  // arrive unchanged.
  std::string bytes("%PDF-1.7\0\xFF\x01", 11);
  for (const std::string command : {"write_file", "write_text_file"}) {
    const std::string name = "plugin:fs|" + command;
    const std::string file = in_documents(command + ".out");
    // With RawBytes the payload is the contents and the path comes from the options, which pass
    // the same scope as a named argument.
    EXPECT_EQ(call(name, RawBytes{bytes}, json{{"path", file}}), ok("null")) << command;
    EXPECT_EQ(read_text(file), bytes) << command;
    EXPECT_EQ(call(name, RawBytes{bytes}, json{{"path", elsewhere("x.qnl")}}),
              err("forbidden path: " + elsewhere("x.qnl")))
        << command;
    EXPECT_FALSE(fs::exists(elsewhere("x.qnl"))) << command;
    // Options without a path give the missing-key text; a number as path gives the type text.
    EXPECT_EQ(call(name, RawBytes{bytes}),
              err("invalid args `path` for command `" + command + "`: command " + command + " missing required key path"))
        << command;
    EXPECT_EQ(call(name, RawBytes{bytes}, json{{"path", 7}}),
              err("invalid args `path` for command `" + command + "`: invalid type: integer `7`, expected a string"))
        << command;
  }
  // write_file takes its contents only as a payload; named arguments alone are refused.
  EXPECT_EQ(call("plugin:fs|write_file", json{{"path", in_documents("a.pdf")}}),
            err("invalid args `contents` for command `write_file`: expected a bytes payload"));
  // A picked file is allowed; its neighbour is not.
  const std::string picked = elsewhere("saved.qnl");
  harness.desktop.save_answers.push_back(picked);
  // The save dialog's answer is added to the scope, so the chosen file outside Documents becomes
  // writable while another name in the same folder does not.
  EXPECT_EQ(call("plugin:dialog|save", json{{"defaultPath", "Untitled_Harness.qnl"}}), ok(json_text(picked)));
  EXPECT_EQ(call("plugin:fs|write_text_file", RawBytes{"{}"}, json{{"path", picked}}), ok("null"));
  EXPECT_EQ(read_text(picked), "{}");
  EXPECT_EQ(call("plugin:fs|write_text_file", RawBytes{"{}"}, json{{"path", elsewhere("other.qnl")}}),
            err("forbidden path: " + elsewhere("other.qnl")));
}

// Save sends compact JSON and the file gets it two-space indented; a text that
// is not compact JSON is refused, the old file kept and no temporary file left.
TEST_F(ModulesTest, WriteTextAsJsonIndentsItOrWritesNothing) {
  const std::string file = in_documents("p.qnl");
  const std::string compact = "{\"a\":[1,{}],\"s\":\"q\\\" \xC3\xA9\"}";
  const std::string expected = "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"s\": \"q\\\" \xC3\xA9\"\n}";
  const std::string name = "plugin:fs|write_text_file";
  // With json true the compact text is written two-space indented, whether it comes as a payload
  // or as the named contents argument.
  EXPECT_EQ(call(name, RawBytes{compact}, json{{"path", file}, {"json", true}}), ok("null"));
  EXPECT_EQ(read_text(file), expected);
  EXPECT_EQ(call(name, json{{"path", in_documents("q.qnl")}, {"contents", compact}, {"json", true}}), ok("null"));
  EXPECT_EQ(read_text(in_documents("q.qnl")), expected);
  // Without the option the text is written as it comes.
  EXPECT_EQ(call(name, RawBytes{compact}, json{{"path", in_documents("r.qnl")}, {"json", false}}), ok("null"));
  EXPECT_EQ(read_text(in_documents("r.qnl")), compact);

  const std::string refused = "failed to write file " + file + ": the text is not compact JSON";
  // Refused inputs: a trailing space, a cut-off text, text already indented and a byte that is not
  // UTF-8; after each the file still holds the earlier indented content.
  for (const std::string& bad : {compact + " ", compact.substr(0, compact.size() - 1), expected, std::string("\xFF")}) {
    EXPECT_EQ(call(name, RawBytes{bad}, json{{"path", file}, {"json", true}}), err(refused)) << bad;
    EXPECT_EQ(call(name, json{{"path", file}, {"contents", bad}, {"json", true}}), err(refused)) << bad;
    EXPECT_EQ(read_text(file), expected) << bad;
  }
  // 1001 levels is one past the limit that the refusal text names.
  const std::string deep = std::string(1001, '[') + "1" + std::string(1001, ']');
  EXPECT_EQ(call(name, RawBytes{deep}, json{{"path", file}, {"json", true}}),
            err("failed to write file " + file + ": the JSON text nests deeper than 1000 levels"));
  EXPECT_EQ(read_text(file), expected);
  // Listing Documents after the refusals finds only the three files written, so a refused write
  // leaves no temporary file behind.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(harness.folders.document)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p.qnl", "q.qnl", "r.qnl"}));

  EXPECT_EQ(call(name, RawBytes{compact}, json{{"path", file}, {"json", "yes"}}),
            err("invalid args `json` for command `write_text_file`: invalid type: string \"yes\", expected a boolean"));
  // The scope still applies with json set, and nothing is created outside it.
  EXPECT_EQ(call(name, RawBytes{compact}, json{{"path", elsewhere("x.qnl")}, {"json", true}}),
            err("forbidden path: " + elsewhere("x.qnl")));
  EXPECT_FALSE(fs::exists(elsewhere("x.qnl")));
}

TEST_F(ModulesTest, ForbiddenPathsTouchNothing) {
  const std::string file = elsewhere("project.qnl");
  EXPECT_EQ(call("plugin:fs|write_text_file", json{{"path", file}, {"contents", "x"}}),
            err("forbidden path: " + file));
  // A refused write creates no file, a refused mkdir no folder.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(call("plugin:fs|mkdir", json{{"path", elsewhere("dir")}, {"recursive", true}}),
            err("forbidden path: " + elsewhere("dir")));
  EXPECT_FALSE(fs::exists(elsewhere("dir")));
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", file}}), err("forbidden path: " + file));
}

TEST_F(ModulesTest, OpenDialogAddsThePickedFileToTheScope) {
  const std::string picked = elsewhere("netlist.csv");
  const std::string sibling = elsewhere("other.csv");
  write_text(picked, "ID\n1\n");
  write_text(sibling, "secret");
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", picked}}), err("forbidden path: " + picked));

  // open_answers queues what the desktop's dialog returns; the request it records keeps the
  // filters and default path the page sent.
  harness.desktop.open_answers.push_back({picked});
  EXPECT_EQ(call("plugin:dialog|open", json{{"filters", {{{"name", "Spreadsheet"}, {"extensions", {"csv", "xlsx"}}}}},
                                            {"defaultPath", harness.folders.document},
                                            {"multiple", false}}),
            ok(json_text(picked)));
  ASSERT_EQ(harness.desktop.open_requests.size(), 1u);
  const OpenDialogRequest& request = harness.desktop.open_requests.front();
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].name, "Spreadsheet");
  EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"csv", "xlsx"}));
  EXPECT_EQ(request.default_path, harness.folders.document);

  // Only the picked file becomes readable and its sibling stays refused; the folder holding it
  // answers exists but refuses mkdir, as the exists-only rule for a picked file's folder requires.
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", picked}}), plain("ID\n1\n"));
  EXPECT_EQ(call("plugin:fs|read_text_file", json{{"path", sibling}}), err("forbidden path: " + sibling));
  EXPECT_EQ(call("plugin:fs|exists", json{{"path", outside.string()}}), ok("true"));
  EXPECT_EQ(call("plugin:fs|mkdir", json{{"path", outside.string()}, {"recursive", true}}),
            err("forbidden path: " + outside.string()));
}

TEST_F(ModulesTest, OpenDialogCancelledOrMultiple) {
  // With no queued answer the dialog counts as cancelled and answers null.
  EXPECT_EQ(call("plugin:dialog|open"), ok("null"));
  harness.desktop.open_answers.push_back({elsewhere("a.csv"), elsewhere("b.csv")});
  EXPECT_EQ(call("plugin:dialog|open", json{{"multiple", true}}),
            ok(json::array({elsewhere("a.csv"), elsewhere("b.csv")}).dump()));
  // b.csv was never created; "false" rather than a refusal shows the second picked path joined the
  // scope too.
  EXPECT_EQ(call("plugin:fs|exists", json{{"path", elsewhere("b.csv")}}), ok("false"));
  // A filter without extensions is an argument error naming the missing field.
  EXPECT_EQ(call("plugin:dialog|open", json{{"filters", {{{"name", "x"}}}}}),
            err("invalid args `filters` for command `open`: missing field `extensions`"));
}

TEST_F(ModulesTest, PickedNamesThatAreNotUtf8ReachThePageReplaced) {
  // File names are bytes; the page gets text.
  harness.desktop.open_answers.push_back({elsewhere("Harness\xFF.csv")});
  harness.desktop.save_answers.push_back(elsewhere("Harness\xE9.qnl"));
  // Each byte of a picked name that is not UTF-8 becomes U+FFFD in the answer.
  EXPECT_EQ(call("plugin:dialog|open"), ok(json_text(elsewhere("Harness\xEF\xBF\xBD.csv"))));
  EXPECT_EQ(call("plugin:dialog|save"), ok(json_text(elsewhere("Harness\xEF\xBF\xBD.qnl"))));
}

TEST_F(ModulesTest, SaveDialogAddsTheChosenPath) {
  const std::string chosen = elsewhere("Untitled_Harness.qnl");
  harness.desktop.save_answers.push_back(chosen);
  EXPECT_EQ(call("plugin:dialog|save", json{{"filters", {{{"name", "Quarnel Project"}, {"extensions", {"qnl"}}}}},
                                            {"defaultPath", "Untitled_Harness.qnl"}}),
            ok(json_text(chosen)));
  EXPECT_EQ(call("plugin:fs|write_text_file", json{{"path", chosen}, {"contents", "{}"}}), ok("null"));
  EXPECT_EQ(read_text(chosen), "{}");
  // A save dialog with no queued answer counts as cancelled and answers null.
  EXPECT_EQ(call("plugin:dialog|save"), ok("null"));
}

TEST_F(ModulesTest, MessageBoxes) {
  // With no queued message answer the box answers true; the false queued next is what the second
  // box returns.
  EXPECT_EQ(call("plugin:dialog|message", json{{"message", "Failed to save file: x"}}), ok("true"));
  harness.desktop.message_answers = {false};
  EXPECT_EQ(call("plugin:dialog|message", json{{"message", "Open it now?"},
                                               {"title", "Export Complete"},
                                               {"kind", "info"},
                                               {"buttons", "OkCancel"}}),
            ok("false"));
  ASSERT_EQ(harness.desktop.messages.size(), 2u);
  // Without a title the box takes the product name; buttons "OkCancel" sets ok_cancel, and its
  // absence leaves it false.
  EXPECT_EQ(harness.desktop.messages[0].title, "Quarnel") << "the alert's title is the product name";
  EXPECT_FALSE(harness.desktop.messages[0].ok_cancel);
  EXPECT_EQ(harness.desktop.messages[1].title, "Export Complete");
  EXPECT_TRUE(harness.desktop.messages[1].ok_cancel);
  // Only info, warning and error are accepted as kinds.
  EXPECT_EQ(call("plugin:dialog|message", json{{"message", "x"}, {"kind", "question"}}),
            err("invalid args `kind` for command `message`: unknown variant `question`, expected one of `info`, "
                "`warning`, `error`"));
  EXPECT_EQ(call("plugin:dialog|message", json::object()),
            err("invalid args `message` for command `message`: command message missing required key message"));
}

TEST_F(ModulesTest, Paths) {
  // resolve_directory knows only document and appLocalData and answers the harness's folders for
  // them.
  EXPECT_EQ(call("plugin:path|resolve_directory", json{{"directory", "document"}}),
            ok(json_text(harness.folders.document)));
  EXPECT_EQ(call("plugin:path|resolve_directory", json{{"directory", "appLocalData"}}),
            ok(json_text(harness.folders.app_local_data)));
  EXPECT_EQ(call("plugin:path|resolve_directory", json{{"directory", "desktop"}}),
            err("invalid args `directory` for command `resolve_directory`: unknown variant `desktop`, expected "
                "`document` or `appLocalData`"));
  EXPECT_EQ(call("plugin:path|join", json{{"paths", {"/home/u/Documents", "Quarnel_Example_Project", "Input"}}}),
            ok(json_text("/home/u/Documents/Quarnel_Example_Project/Input")));
  EXPECT_EQ(call("plugin:path|dirname", json{{"path", "/home/u/Documents/a.qnl"}}), ok(json_text("/home/u/Documents")));
  // The root has no parent and gives an error, while a bare file name's parent is empty, as the
  // cases below show.
  EXPECT_EQ(call("plugin:path|dirname", json{{"path", "/"}}), err("path does not have a parent"));
}

TEST(PathRules, JoinAndDirname) {
  struct Join {
    std::vector<std::string> parts;
    std::string expected;
  };
  // An absolute part restarts the path, ".." and "." are resolved, trailing slashes are dropped,
  // and no parts at all give ".".
  for (const Join& c : {Join{{"a", "b"}, "a/b"}, Join{{"/a/", "b/"}, "/a/b"}, Join{{"/a", "/b"}, "/b"},
                        Join{{"/a/b", "..", "c"}, "/a/c"}, Join{{"/a", "./b"}, "/a/b"}, Join{{}, "."},
                        Join{{"Untitled_Harness.qnl"}, "Untitled_Harness.qnl"}}) {
    EXPECT_EQ(join_paths(c.parts), c.expected);
  }
  struct Parent {
    std::string path;
    std::string expected;
  };
  // A trailing slash is ignored, a child of the root has "/" as parent, a bare name has the empty
  // parent, and only the empty path has none.
  for (const Parent& c : {Parent{"/a/b.qnl", "/a"}, Parent{"/a/b/", "/a"}, Parent{"/a", "/"}, Parent{"b.qnl", ""}}) {
    auto parent = parent_of(c.path);
    ASSERT_TRUE(parent) << c.path;
    EXPECT_EQ(parent.value(), c.expected) << c.path;
  }
  EXPECT_FALSE(parent_of(""));
}

TEST_F(ModulesTest, ProcessAndApp) {
  EXPECT_EQ(call("plugin:app|name"), ok(json_text("Quarnel")));
  EXPECT_EQ(call("plugin:app|version"), ok(json_text("0.4.4")));
  EXPECT_EQ(call("plugin:app|identifier"), ok(json_text("com.quarnelwire.app")));
  EXPECT_EQ(call("plugin:process|restart"), ok("null"));
  EXPECT_EQ(harness.desktop.restarts, 1);
  // A second request while the first is pending would close the window twice.
  EXPECT_EQ(call("plugin:process|restart"), ok("null"));
  EXPECT_EQ(harness.desktop.restarts, 1);
  // exit passes its code through as the exit status.
  EXPECT_EQ(call("plugin:process|exit", json{{"code", 3}}), ok("null"));
  EXPECT_EQ(harness.desktop.exit_status, 3);
}

TEST(ShellRule, WhichAddressesMayOpen) {
  struct Case {
    const char* address;
    bool allowed;
  };
  for (const Case& c : {Case{"https://example.com", true}, Case{"http://a.b", true}, Case{"mailto:me@x.org", true},
                        Case{"tel:12345", true}, Case{"https://", false}, Case{"https://x", false},
                        Case{"https://-x.org", false}, Case{"file:///etc/passwd", false}, Case{"/usr/bin/xterm", false},
                        Case{"ftp://x.org", false}, Case{"javascript:alert(1)", false}, Case{"tel:1", false},
                        Case{"https://ab", true}, Case{"https://a\nb", false}, Case{"https://a\rb", false},
                        Case{"https://ab\n", false}, Case{"tel:+4912", false}, Case{"HTTPS://x.org", false},
                        Case{"mailto:_x", true}, Case{" https://x.org", false},
                        // Control characters anywhere: a launcher would cut the address at one.
                        Case{"https://x.org/a\tb", false}, Case{"https://x.org/\x7F", false},
                        Case{"https://x.org/\xC2\x85", false}, Case{"https://x.org/\xC2\xA0", true},
                        Case{"https://x.org/\xC3\xA9", true}}) {
    EXPECT_EQ(address_may_open(c.address), c.allowed) << c.address;
  }
  // A NUL inside the text (not the end of a C string).
  for (std::string_view address : {std::string_view("mailto:a@b\0c", 12), std::string_view("https://x.org\0", 14)}) {
    // The string_view lengths include the NUL so the check sees it; the message prints only the
    // part before it.
    EXPECT_FALSE(address_may_open(address)) << "NUL in " << address.substr(0, address.find('\0'));
  }
}

// A long address once overflowed the stack inside the matcher and killed the host.
TEST_F(ModulesTest, ShellOpenAnswersAnAddressOfAnyLength) {
  // Both addresses of over 200,000 bytes get an answer, and only the allowed one reaches the
  // desktop.
  const std::string allowed = "https://example.com/" + std::string(200000, 'a');
  const std::string refused = "https://-" + std::string(200000, 'a');
  EXPECT_EQ(call("plugin:shell|open", json{{"path", allowed}}), ok("null"));
  EXPECT_EQ(call("plugin:shell|open", json{{"path", refused}}), err("not allowed to open address: " + refused));
  EXPECT_EQ(harness.desktop.opened_addresses, (std::vector<std::string>{allowed}));
}

TEST_F(ModulesTest, ShellOpenFollowsTheRule) {
  EXPECT_EQ(call("plugin:shell|open", json{{"path", "https://example.com/help"}}), ok("null"));
  EXPECT_EQ(call("plugin:shell|open", json{{"path", "/usr/bin/xterm"}}),
            err("not allowed to open address: /usr/bin/xterm"));
  const std::string with_nul("mailto:a@b\0c", 12);
  EXPECT_EQ(call("plugin:shell|open", json::parse(R"({"path":"mailto:a@b\u0000c"})")),
            err("not allowed to open address: " + with_nul));
  EXPECT_EQ(harness.desktop.opened_addresses, (std::vector<std::string>{"https://example.com/help"}));
}

}  // namespace
}  // namespace quarnel::testing
