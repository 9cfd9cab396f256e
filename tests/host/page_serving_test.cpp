/*
 * Tests how request URIs are served from the embedded asset table, and how request paths are
 * resolved. A URI is turned into a path, the path into lookup keys, and the first key found in the
 * table gives the body. The table's bodies are compressed and are inflated when served. HTML pages
 * get a Content-Security-Policy header built from the configured policy: fresh style nonces
 * replace each placeholder, and the page's stored script hash is added. Most tests use the real
 * table and the configured policy. Others build small tables of Brotli-compressed text to test
 * fallback, ahead-inflated bodies, nonce handling and UTF-8 repair.
 */
#include <gtest/gtest.h>

#include <sodium.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <brotli/encode.h>

#include "app_config.h"
#include "asset_table.h"
#include "page_origin.h"
#include "page_serving.h"
#include "request_path.h"
#include "utf8_text.h"

namespace quarnel {
namespace {

// Returns the value of the first header whose name matches exactly, case included, or an empty
// string; an absent header and an empty one look alike here.
std::string header(const AssetResponse& r, std::string_view name) {
  for (const auto& [n, v] : r.headers)
    if (n == name) return v;
  return {};
}

// Tells an absent header from an empty one, which header() cannot do.
bool has_header(const AssetResponse& r, std::string_view name) {
  for (const auto& h : r.headers)
    if (h.first == name) return true;
  return false;
}

// The one inline script's hash, computed here from the served body.
std::string hash_of_script(const std::string& page) {
  // The search starts at the first "<script", so only the page's first inline script is hashed.
  auto open = page.find("<script");
  // The script text begins just past the '>' that closes the opening tag, so the tag's attributes
  // are not hashed.
  auto start = page.find('>', open) + 1;
  auto end = page.find("</script", start);
  unsigned char digest[crypto_hash_sha256_BYTES];
  // Hashes exactly the bytes between the tag's end and "</script", the same text a browser hashes
  // for a CSP hash source.
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(page.data() + start), end - start);
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  // Standard base64 with padding, the form that CSP hash sources use.
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + b64 + "'";
}

// Collects the digits of the nonce attribute of each <style tag, in page order, so the list can be
// compared with the header's nonces one by one.
std::vector<std::string> style_nonces_in_body(const std::string& body) {
  std::vector<std::string> out;
  std::regex re(R"re(<style[^>]*nonce="(\d+)")re");
  for (std::sregex_iterator it(body.begin(), body.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// Collects the digits of every 'nonce-N' source in the policy text, in header order; it does not
// check which directive holds them.
std::vector<std::string> style_nonces_in_header(const std::string& csp) {
  std::vector<std::string> out;
  std::regex re(R"('nonce-(\d+)')");
  for (std::sregex_iterator it(csp.begin(), csp.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// The configured directives as one policy text, built once and passed to every real-asset request.
const std::string kPolicy = csp_text(configured_csp_directives());

struct AssetPathCase {
  const char* uri;
  const char* expected_key;  // the page that answers, by a marker in its body
};

// Each test gets its own table from embedded_asset_table(); libsodium is set up once for the
// suite, before hash_of_script needs it.
class RealAssets : public ::testing::Test {
 protected:
  // sodium_init returns 1 when it has already run and -1 on failure, so only a negative result
  // fails.
  static void SetUpTestSuite() { ASSERT_GE(sodium_init(), 0); }
  AssetTable table = embedded_asset_table();
};

// The key set must match exactly, so adding or renaming an asset means updating this list.
TEST_F(RealAssets, TableHoldsThePagesIconFontsExportLibrariesAndExamplesAndOneHashPerPage) {
  std::set<std::string> keys;
  for (const auto& [k, v] : table.entries) keys.insert(k);
  EXPECT_EQ(keys, (std::set<std::string>{"/examples/BOM_Report.csv", "/examples/Example_Harness.csv",
                                         "/examples/Example_Project.qnl", "/export-libraries.js", "/favicon.svg",
                                         "/index.html", "/page-later.js", "/page-start.js",
                                         "/pdf-fonts/DejaVuSans-Bold.ttf", "/pdf-fonts/DejaVuSans.ttf",
                                         "/viewer.html"}));
  // Only the two HTML pages carry a script hash, one each, because each has one inline script.
  EXPECT_EQ(table.hashes_of("/index.html").size(), 1u);
  EXPECT_EQ(table.hashes_of("/viewer.html").size(), 1u);
  EXPECT_TRUE(table.hashes_of("/favicon.svg").empty());
  EXPECT_TRUE(table.hashes_of("/page-start.js").empty());
}

TEST_F(RealAssets, TheProgramPageIsItsInlineImportOfTheStartModuleWhichAloneHoldsReact) {
  const std::string index = serve_asset(table, kPolicy, "quarnel://localhost/index.html").body;
  const std::string viewer = serve_asset(table, kPolicy, "quarnel://localhost/viewer.html").body;
  // The dot placed before the key makes the import a relative specifier, such as "./page-start.js"
  // for a key "/page-start.js".
  EXPECT_NE(index.find(R"(<script type="module">import ".)" + std::string(kStartModuleKey) + R"(";</script>)"),
            std::string::npos);
  for (const char* name : {"page-start.js", "page-later.js"}) {
    SCOPED_TRACE(name);
    AssetResponse r = serve_asset(table, kPolicy, std::string("quarnel://localhost/") + name);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.content_type, "text/javascript");
    EXPECT_FALSE(has_header(r, "Content-Security-Policy"));
    // The viewer must not name either module, because it has to work as a single file.
    EXPECT_EQ(viewer.find(name), std::string::npos) << "the viewer is one file";
  }
  const std::string start = serve_asset(table, kPolicy, "quarnel://localhost/page-start.js").body;
  const std::string later = serve_asset(table, kPolicy, "quarnel://localhost/page-later.js").body;
  // One React for both: the later module takes it from the start module it imports.
  const std::string react = "react.transitional.element";
  // The marker string shows where React's code lies: in the start module only, not in the later
  // module or in the page.
  EXPECT_NE(start.find(react), std::string::npos);
  EXPECT_EQ(later.find(react), std::string::npos);
  EXPECT_EQ(index.find(react), std::string::npos);
  // The later module reaches React through a static import of the start module. The start module
  // loads the later one through a dynamic import.
  EXPECT_NE(later.find(R"(from"./page-start.js")"), std::string::npos);
  EXPECT_NE(start.find("import(`./page-later.js`)"), std::string::npos);
  // The diagram's library comes later: a text of React Flow's own.
  const std::string flow = "react-flow__renderer";
  // The diagram library must be out of the start module but in the later module and in the
  // self-contained viewer.
  EXPECT_EQ(start.find(flow), std::string::npos);
  EXPECT_NE(later.find(flow), std::string::npos);
  EXPECT_NE(viewer.find(flow), std::string::npos);
}

TEST_F(RealAssets, PdfFontsAreTheInstalledFontFilesWithoutAPolicy) {
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    SCOPED_TRACE(name);
    // The expected bytes come from the system's DejaVu font files. If they are not installed, the
    // stream reads nothing and the body comparison fails.
    std::ifstream in(std::string("/usr/share/fonts/truetype/dejavu/") + name, std::ios::binary);
    const std::string installed{std::istreambuf_iterator<char>(in), {}};
    AssetResponse r = serve_asset(table, kPolicy, std::string("quarnel://localhost/pdf-fonts/") + name);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.content_type, "font/ttf");
    EXPECT_EQ(r.body, installed);
    // Same check as has_header, made header by header.
    for (const auto& [header, value] : r.headers) EXPECT_NE(header, "Content-Security-Policy");
  }
}

TEST_F(RealAssets, ExamplesAreTheShippedFilesWithoutAPolicyAndOutOfBothPages) {
  const std::string index = serve_asset(table, kPolicy, "quarnel://localhost/index.html").body;
  const std::string viewer = serve_asset(table, kPolicy, "quarnel://localhost/viewer.html").body;
  for (const char* name : {"Example_Harness.csv", "Example_Project.qnl", "BOM_Report.csv"}) {
    SCOPED_TRACE(name);
    // QUARNEL_SOURCE_DIR comes from the build, so the test reads the very files the table was
    // built from.
    std::ifstream in(std::string(QUARNEL_SOURCE_DIR "/ui/workspace/examples/") + name, std::ios::binary);
    const std::string shipped{std::istreambuf_iterator<char>(in), {}};
    // An unread file would be empty, and an empty longest line is found in any page, so this guard
    // keeps the two checks below meaningful.
    ASSERT_GT(shipped.size(), 100u);
    AssetResponse r = serve_asset(table, kPolicy, std::string("quarnel://localhost/examples/") + name);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, shipped);
    for (const auto& [header, value] : r.headers) EXPECT_NE(header, "Content-Security-Policy");
    // The file's longest line, its own, is in neither page.
    std::string longest;
    // Finds the longest line. On the last line find() returns npos, so min() caps end at the size.
    // For "ab\ncde": the first line ends at 2, then at = 3, end = 6, longest = "cde", and at = 7
    // ends the loop.
    for (std::size_t at = 0; at < shipped.size();) {
      const std::size_t end = std::min(shipped.find('\n', at), shipped.size());
      if (end - at > longest.size()) longest = shipped.substr(at, end - at);
      at = end + 1;
    }
    // A file's longest line is its most distinctive text, so its absence shows the example is not
    // built into either page.
    EXPECT_EQ(index.find(longest), std::string::npos);
    EXPECT_EQ(viewer.find(longest), std::string::npos);
  }
}

TEST_F(RealAssets, ExportLibrariesAreAModuleScriptWithoutAPolicy) {
  AssetResponse r = serve_asset(table, kPolicy, "quarnel://localhost/export-libraries.js");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.content_type, "text/javascript");
  // "export{" is how a module's export list appears in the minified script.
  EXPECT_NE(r.body.find("export{"), std::string::npos);
  for (const auto& [header, value] : r.headers) EXPECT_NE(header, "Content-Security-Policy");
}

TEST_F(RealAssets, OnlyTheExportLibrariesCarryThePdfWriter) {
  // A text of the PDF writer's own, in no other library.
  const std::string writer = "addImage does not support files of type";
  const std::string viewer = serve_asset(table, kPolicy, "quarnel://localhost/viewer.html").body;
  EXPECT_NE(serve_asset(table, kPolicy, "quarnel://localhost/export-libraries.js").body.find(writer), std::string::npos);
  std::string program_page;
  // The three parts of the program page are joined so that one search covers all of them.
  for (const char* name : {"index.html", "page-start.js", "page-later.js"})
    program_page += serve_asset(table, kPolicy, std::string("quarnel://localhost/") + name).body;
  EXPECT_EQ(program_page.find(writer), std::string::npos);
  EXPECT_EQ(viewer.find(writer), std::string::npos);
  // The program's page fetches them when an export starts; the web viewer, which exports nothing, never does.
  EXPECT_NE(program_page.find("/export-libraries.js"), std::string::npos);
  EXPECT_EQ(viewer.find("/export-libraries.js"), std::string::npos);
}

// Each case checks status 200, the content type, the Access-Control-Allow-Origin header and the
// body. Trailing slashes, queries, fragments, percent escapes and doubled slashes all reach the
// same page. Unknown or malformed paths fall back to the interface page. For example,
// "../viewer.html" keeps its ".." in the key "/../viewer.html", so no entry matches until the last
// lookup key, "/index.html".
TEST_F(RealAssets, RequestPathsFindTheirAsset) {
  const std::string index = serve_asset(table, kPolicy, "quarnel://localhost/index.html").body;
  const std::string viewer = serve_asset(table, kPolicy, "quarnel://localhost/viewer.html").body;
  const std::string icon = serve_asset(table, kPolicy, "quarnel://localhost/favicon.svg").body;
  struct Case {
    const char* uri;
    const std::string* body;
    const char* type;
  };
  const Case cases[] = {
      {"quarnel://localhost/", &index, "text/html"},
      {"quarnel://localhost", &index, "text/html"},
      {"quarnel://localhost/viewer", &viewer, "text/html"},
      {"quarnel://localhost/viewer/", &viewer, "text/html"},
      {"quarnel://localhost/viewer.html?x=1#top", &viewer, "text/html"},
      {"quarnel://localhost/%76iewer.html", &viewer, "text/html"},
      {"quarnel://localhost//viewer.html", &viewer, "text/html"},
      {"quarnel://localhost/favicon.svg", &icon, "image/svg+xml"},
      {"quarnel://localhost/no/such/page", &index, "text/html"},
      // Malformed paths end at the interface page through the lookups.
      {"quarnel://localhost/%zz%4", &index, "text/html"},
      {"quarnel://localhost/%ff%fe.html", &index, "text/html"},
      {"quarnel://localhost/../viewer.html", &index, "text/html"},
      {"quarnel://localhost/..%2f..%2fetc%2fpasswd", &index, "text/html"},
      {"quarnel://localhost/..\\viewer.html", &index, "text/html"},
      {"quarnel://localhost/%00", &index, "text/html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    AssetResponse r = serve_asset(table, kPolicy, c.uri);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.content_type, c.type);
    EXPECT_EQ(header(r, "Access-Control-Allow-Origin"), kPageOrigin);
    // Pages differ from one another only by their nonces.
    EXPECT_EQ(std::regex_replace(r.body, std::regex(R"re(nonce="\d+")re"), ""),
              std::regex_replace(*c.body, std::regex(R"re(nonce="\d+")re"), ""));
  }
}

TEST_F(RealAssets, EveryAnswerDrawsFreshNoncesAndKeepsTheHash) {
  AssetResponse a = serve_asset(table, kPolicy, "quarnel://localhost/index.html");
  AssetResponse b = serve_asset(table, kPolicy, "quarnel://localhost/index.html");
  auto body_a = style_nonces_in_body(a.body), body_b = style_nonces_in_body(b.body);
  auto head_a = style_nonces_in_header(header(a, "Content-Security-Policy"));
  auto head_b = style_nonces_in_header(header(b, "Content-Security-Policy"));
  // The interface page has exactly one style placeholder, and the nonce that replaces it must also
  // be the one the header allows.
  ASSERT_EQ(body_a.size(), 1u);
  EXPECT_EQ(body_a, head_a);
  EXPECT_EQ(body_b, head_b);
  // Two requests for the same page must get different nonces, so a nonce is drawn for each
  // response and not once per page.
  EXPECT_NE(body_a, body_b);
  // No placeholder may be left in the served page.
  EXPECT_EQ(a.body.find(kStyleNoncePlaceholder), std::string::npos);

  const std::string hash = table.hashes_of("/index.html")[0];
  // The stored hash must match the script as served, so replacing the nonces must not change the
  // script's text.
  EXPECT_EQ(hash, hash_of_script(a.body));
  // Both responses carry the same hash, unlike their nonces.
  for (const auto* r : {&a, &b}) EXPECT_NE(header(*r, "Content-Security-Policy").find(hash), std::string::npos);
}

TEST_F(RealAssets, TheViewerCarriesItsOwnHash) {
  AssetResponse r = serve_asset(table, kPolicy, "quarnel://localhost/viewer.html");
  const std::string csp = header(r, "Content-Security-Policy");
  EXPECT_EQ(table.hashes_of("/viewer.html")[0], hash_of_script(r.body));
  EXPECT_NE(csp.find(hash_of_script(r.body)), std::string::npos);
  // The closing body tag outside the script is the page's own, and the only one.
  auto first = r.body.find("</body>");
  ASSERT_NE(first, std::string::npos);
  // Searching again from just past the first match finds no second "</body>", so the inlined
  // script holds no such text.
  EXPECT_EQ(r.body.find("</body>", first + 1), std::string::npos);
}

TEST_F(RealAssets, TheIconHasNoContentSecurityHeader) {
  AssetResponse r = serve_asset(table, kPolicy, "quarnel://localhost/favicon.svg");
  EXPECT_EQ(r.status, 200);
  EXPECT_FALSE(has_header(r, "Content-Security-Policy"));
  // The marker shows that the body is the program's own icon and not the fallback page.
  EXPECT_NE(r.body.find("clip_quarnel_icon"), std::string::npos);
}

TEST_F(RealAssets, ThePageHeaderExtendsTheConfiguredPolicy) {
  AssetResponse r = serve_asset(table, kPolicy, "quarnel://localhost/index.html");
  // The header's directives must match the configured ones in count and order. Serving appends
  // only the page's script hash to script-src and its nonce to style-src.
  const auto directives = parse_csp(header(r, "Content-Security-Policy"));
  const auto configured = configured_csp_directives();
  ASSERT_EQ(directives.size(), configured.size());
  const std::string nonce = "'nonce-" + style_nonces_in_body(r.body)[0] + "'";
  for (std::size_t i = 0; i < configured.size(); ++i) {
    auto expected = configured[i].sources;
    // expected gets only the hash and the nonce. In the own-table test, serving also adds 'self'
    // to a style-src that lacks it, so this expectation holds only if the configured script-src
    // and style-src already carry 'self'.
    if (configured[i].name == "script-src") expected.push_back(table.hashes_of("/index.html")[0]);
    if (configured[i].name == "style-src") expected.push_back(nonce);
    EXPECT_EQ(directives[i].name, configured[i].name);
    EXPECT_EQ(directives[i].sources, expected) << configured[i].name;
  }
}

// A table of my own: a page with two placeholders and no index page.
std::vector<std::uint8_t> compress(const std::string& text) {
  // The buffer is sized for Brotli's worst case. size goes in as the capacity and comes back as
  // the compressed length, and resize trims the rest. The quality is 5, with the default window.
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()));
  std::size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

// With no "/index.html" in the table, every lookup key misses, the fallback included, so the
// answer is a 500. The message shows the decoded path with its trailing slash removed:
// "missing%20page/" becomes "missing page".
TEST(PageServing, UnknownPathWithoutAnInterfacePageIsAnError) {
  static const auto body = compress("<p>x</p>");
  AssetTable table;
  table.entries.emplace("/other.html", EmbeddedAsset{body});
  AssetResponse r = serve_asset(table, kPolicy, "quarnel://localhost/missing%20page/");
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.content_type, "text/plain");
  EXPECT_EQ(r.body, "asset not found: missing page");
}

// An InflatedAhead pairs a key with a future body. A request whose resolved key matches gets the
// future's body instead of inflating from the table. Each future can be taken once, so a later
// request for the same key inflates again.
TEST(PageServing, ABodyInflatedAheadAnswersItsOwnKeyOnceAndNoOtherKey) {
  static const auto index = compress("<p>index</p>");
  static const auto viewer = compress("<p>viewer</p>");
  AssetTable table;
  table.entries.emplace("/index.html", EmbeddedAsset{index});
  table.entries.emplace("/viewer.html", EmbeddedAsset{viewer});
  // Builds a future that is already ready, so these tests do not depend on any thread.
  auto ahead_with = [](std::string key, std::string body) {
    std::promise<std::optional<std::string>> made;
    made.set_value(std::move(body));
    return InflatedAhead{std::move(key), made.get_future()};
  };

  std::array<InflatedAhead, 1> ahead{ahead_with("/index.html", "<p>ahead</p>")};
  // A request for the viewer does not match the index's ahead entry, so it gets the viewer's own
  // body.
  EXPECT_EQ(serve_asset(table, "", "quarnel://localhost/viewer.html", ahead).body, "<p>viewer</p>");
  // The root resolves to "/index.html" and takes the ahead body, so matching is done on the
  // resolved key, not on the raw path.
  EXPECT_EQ(serve_asset(table, "", "quarnel://localhost/", ahead).body, "<p>ahead</p>");
  EXPECT_EQ(serve_asset(table, "", "quarnel://localhost/index.html", ahead).body, "<p>index</p>") << "taken once";

  // Of several, each answers its own key.
  std::array<InflatedAhead, 2> both{ahead_with("/index.html", "<p>i</p>"), ahead_with("/viewer.html", "<p>v</p>")};
  EXPECT_EQ(serve_asset(table, "", "quarnel://localhost/viewer.html", both).body, "<p>v</p>");
  EXPECT_EQ(serve_asset(table, "", "quarnel://localhost/index.html", both).body, "<p>i</p>");
  EXPECT_EQ(serve_asset(table, "", "quarnel://localhost/viewer.html", both).body, "<p>viewer</p>") << "taken once";

  // inflate_ahead gives a future of the inflated body. For a key not in the table it gives a
  // default future, which is not valid.
  InflatedAhead inflated = inflate_ahead(table, "/index.html");
  EXPECT_EQ(inflated.body.get(), std::optional<std::string>("<p>index</p>"));
  EXPECT_FALSE(inflate_ahead(table, "/missing.html").body.valid());
}

// The page has two placeholders and ends with a byte that is not UTF-8. The policy has a style-src
// without 'self' and no script-src.
TEST(PageServing, EachPlaceholderGetsItsOwnNonceAndSelfIsAddedOnce) {
  const std::string page = "<style nonce=\"" + std::string(kStyleNoncePlaceholder) + "\"></style><style nonce=\"" +
                           std::string(kStyleNoncePlaceholder) + "\"></style>\xff";
  static const auto body = compress(page);
  AssetTable table;
  table.entries.emplace("/index.html", EmbeddedAsset{body});
  // The page's hash is set by hand, since this table was not built with any.
  table.script_hashes["/index.html"] = {"'sha256-abc='"};
  AssetResponse r = serve_asset(table, "style-src 'unsafe-inline'; img-src data:;", "quarnel://localhost/");
  const auto in_body = style_nonces_in_body(r.body);
  ASSERT_EQ(in_body.size(), 2u);
  EXPECT_NE(in_body[0], in_body[1]);
  EXPECT_EQ(in_body, style_nonces_in_header(header(r, "Content-Security-Policy")));
  const auto directives = parse_csp(header(r, "Content-Security-Policy"));
  ASSERT_EQ(directives.size(), 3u);
  EXPECT_EQ(directives[0].name, "style-src");
  // 'self' follows the configured sources, then one nonce for each placeholder, in page order.
  EXPECT_EQ(directives[0].sources,
            (std::vector<std::string>{"'unsafe-inline'", "'self'", "'nonce-" + in_body[0] + "'",
                                      "'nonce-" + in_body[1] + "'"}));
  // Directives that serving does not extend keep their sources.
  EXPECT_EQ(directives[1].sources, (std::vector<std::string>{"data:"}));
  EXPECT_EQ(directives[2].name, "script-src");
  // A script-src missing from the policy is appended last, with 'self' and the page's hash.
  EXPECT_EQ(directives[2].sources, (std::vector<std::string>{"'self'", "'sha256-abc='"}));
  // A body byte that is not UTF-8 is served as U+FFFD.
  EXPECT_EQ(r.body.substr(r.body.size() - 3), "\xEF\xBF\xBD");
}

// An empty policy turns off all rewriting: the placeholders stay, the body is the inflated page
// byte for byte, and no CSP header is sent.
TEST(PageServing, WithoutAPolicyThePageIsServedAsItIs) {
  const std::string page = "<style nonce=\"" + std::string(kStyleNoncePlaceholder) + "\"></style>";
  static const auto body = compress(page);
  AssetTable table;
  table.entries.emplace("/index.html", EmbeddedAsset{body});
  AssetResponse r = serve_asset(table, "", "quarnel://localhost/index.html");
  EXPECT_EQ(r.body, page);
  EXPECT_FALSE(has_header(r, "Content-Security-Policy"));
}

// request_path drops the scheme, host, query and fragment, along with one leading slash and any
// trailing slash. An empty path becomes "index.html". Valid escapes are decoded, malformed escapes
// are kept as written, and decoded bytes that are not UTF-8 become U+FFFD. The fragment starts at
// '#', so a '?' after it does not start a query. A truncated sequence such as %E2%82 gives one
// replacement character.
TEST(RequestPath, Table) {
  struct Case {
    const char* uri;
    const char* path;
  };
  const Case cases[] = {
      {"quarnel://localhost/", "index.html"},
      {"quarnel://localhost", "index.html"},
      {"quarnel://localhost/?q=1", "index.html"},
      {"quarnel://localhost/viewer", "viewer"},
      {"quarnel://localhost/a/b/", "a/b"},
      {"quarnel://localhost/a%20b#frag?x", "a b"},
      {"quarnel://localhost/%zz%4", "%zz%4"},
      {"quarnel://localhost/%ff", "\xEF\xBF\xBD"},
      {"quarnel://localhost/%E2%82", "\xEF\xBF\xBD"},
      {"quarnel://localhost/%C3%A9", "\xC3\xA9"},
      {"quarnel://localhost//x", "/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(request_path(c.uri), c.path) << c.uri;
}

TEST(RequestPath, LookupKeysTryFourPlaces) {
  // The keys are tried in this order: the exact path, the path with ".html", the folder's index
  // page, and then the interface page as the last fallback.
  EXPECT_EQ(lookup_keys("viewer"),
            (std::vector<std::string>{"/viewer", "/viewer.html", "/viewer/index.html", "/index.html"}));
  // asset_key adds the leading slash, merges doubled slashes and drops "." segments and a trailing
  // slash. ".." and backslashes stay as they are, so such keys match no table entry and fall
  // through to "/index.html".
  EXPECT_EQ(asset_key("/a//b/./c/"), "/a/b/c");
  EXPECT_EQ(asset_key("../x"), "/../x");
  EXPECT_EQ(asset_key("a\\b"), "/a\\b");
}

}  // namespace
// A valid body must come back unchanged, and each ill-formed sequence is replaced by U+FFFD. A
// truncated but otherwise valid prefix such as E2 82 gives one replacement. The surrogate's bytes,
// already invalid at the second byte, give one replacement each.
TEST(Utf8Text, AWellFormedBodyIsKeptAndAnIllFormedOneReplacedAlike) {
  const std::string ascii_run = "abcdefghijklmnop";  // past the eight-byte steps
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {ascii_run, ascii_run},
      {ascii_run + "Stra\xC3\x9F" "e \xF0\x9F\x94\x8C", ascii_run + "Stra\xC3\x9F" "e \xF0\x9F\x94\x8C"},
      {ascii_run + "\xFF", ascii_run + "\xEF\xBF\xBD"},
      {"\xE2\x82" + ascii_run, "\xEF\xBF\xBD" + ascii_run},
      {"a\xED\xA0\x80" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b"},  // a surrogate: three subparts
      {ascii_run + "\xC3", ascii_run + "\xEF\xBF\xBD"},
  };
  // The string_view and string overloads must give the same text.
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_lossy(std::string_view(c.bytes)), c.text) << c.bytes;
    EXPECT_EQ(utf8_lossy(std::string(c.bytes)), c.text) << c.bytes;
  }
}

}  // namespace quarnel
