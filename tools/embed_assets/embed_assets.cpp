// Build-time tool: turns the built pages, the program page's modules, the
// icon, the PDF fonts and the export libraries into C++ sources.
//   embed_assets <index.html> <page-start.js> <page-later.js> <viewer.html> <favicon.svg> <font.ttf>
//                <bold-font.ttf> <export-libraries.js> <Example_Harness.csv> <Example_Project.qnl>
//                <BOM_Report.csv> <assets.cpp> <window_icon.cpp>
// Each body is stored brotli-compressed; each page gets the hash of its one
// inline script, computed from the final bytes; the icon is also drawn at
// 32 x 32 as the window's default icon. The fonts are served beside the pages
// and fetched only when a PDF is made: inside the page they doubled its start-up.
// The export libraries likewise: the page imports them when an export starts.
// The program's page is its start module, which its one inline script imports,
// and the later screens' module, which that one imports once the start screen
// is drawn.

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <brotli/encode.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sodium.h>

#include "page_origin.h"

namespace {

struct Failure {
  std::string text;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read " + path + (path.ends_with(".ttf") ? " (install fonts-dejavu-core: scripts/setup)" : "")};
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size()))) throw Failure{"cannot write " + path};
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::size_t count(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

// The exact bytes between the end of the one opening script tag and the start
// of its closing tag. The script ends at the first "</script", as an HTML
// parser reads it; no script element may follow.
std::string_view inline_script(std::string_view page, const std::string& name) {
  const std::string folded = lower(page);
  auto open = folded.find("<script");
  if (open == std::string::npos) throw Failure{name + ": no script element"};
  auto open_end = folded.find('>', open);
  auto close = open_end == std::string::npos ? open_end : folded.find("</script", open_end);
  if (close == std::string::npos) throw Failure{name + ": unterminated script"};
  if (folded.substr(open, open_end - open).find("src=") != std::string::npos)
    throw Failure{name + ": the script must be inline"};
  if (folded.find("<script", close) != std::string::npos) throw Failure{name + ": more than one script element"};
  return page.substr(open_end + 1, close - open_end - 1);
}

std::string script_hash(std::string_view script) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(script.data()), script.size());
  std::array<char, sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)> b64{};
  sodium_bin2base64(b64.data(), b64.size(), digest.data(), digest.size(), sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(b64.data()) + "'";
}

std::string compress(std::string_view body, BrotliEncoderMode mode) {
  std::string out(BrotliEncoderMaxCompressedSize(body.size()), '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, mode, body.size(),
                             reinterpret_cast<const std::uint8_t*>(body.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    throw Failure{"brotli compression failed"};
  out.resize(size);
  return out;
}

std::string byte_array(std::string_view name, std::string_view bytes) {
  std::ostringstream out;
  out << "alignas(16) const std::uint8_t " << name << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out << "\n ";
    out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
  }
  out << "\n};\n";
  return out.str();
}

struct PageFiles {
  std::string index, start_module, later_module, viewer, icon, font, bold_font, export_libraries, example_netlist,
      example_project, example_bom;
};

std::string page_source(const PageFiles& files) {
  struct Entry {
    const char* key;
    const char* symbol;
    const std::string* body;
    bool page;
    BrotliEncoderMode mode;
  };
  const std::array<Entry, 11> entries{{{"/index.html", "kIndexHtml", &files.index, true, BROTLI_MODE_TEXT},
                                       {"/page-start.js", "kPageStartJs", &files.start_module, false, BROTLI_MODE_TEXT},
                                       {"/page-later.js", "kPageLaterJs", &files.later_module, false, BROTLI_MODE_TEXT},
                                      {"/viewer.html", "kViewerHtml", &files.viewer, true, BROTLI_MODE_TEXT},
                                      {"/favicon.svg", "kFaviconSvg", &files.icon, false, BROTLI_MODE_TEXT},
                                      {"/pdf-fonts/DejaVuSans.ttf", "kPdfFont", &files.font, false, BROTLI_MODE_FONT},
                                      {"/pdf-fonts/DejaVuSans-Bold.ttf", "kPdfBoldFont", &files.bold_font, false,
                                       BROTLI_MODE_FONT},
                                      {"/export-libraries.js", "kExportLibrariesJs", &files.export_libraries, false,
                                       BROTLI_MODE_TEXT},
                                      {"/examples/Example_Harness.csv", "kExampleNetlist", &files.example_netlist, false,
                                       BROTLI_MODE_TEXT},
                                      {"/examples/Example_Project.qnl", "kExampleProject", &files.example_project, false,
                                       BROTLI_MODE_TEXT},
                                      {"/examples/BOM_Report.csv", "kExampleBom", &files.example_bom, false,
                                       BROTLI_MODE_TEXT}}};
  std::ostringstream out;
  out << "// Generated by tools/embed_assets from the built pages. Do not edit.\n"
         "#include <cstdint>\n\n#include \"asset_table.h\"\n\nnamespace quarnel {\nnamespace {\n\n";
  std::vector<std::string> hashes;
  for (const auto& e : entries) {
    if (e.page) {
      if (count(*e.body, quarnel::kStyleNoncePlaceholder) != 1)
        throw Failure{std::string(e.key) + ": expected the style-nonce placeholder exactly once"};
      hashes.push_back(script_hash(inline_script(*e.body, e.key)));
    }
    out << byte_array(e.symbol, compress(*e.body, e.mode)) << '\n';
  }
  out << "}  // namespace\n\nAssetTable embedded_asset_table() {\n  AssetTable table;\n";
  for (const auto& e : entries) out << "  table.entries.emplace(\"" << e.key << "\", EmbeddedAsset{" << e.symbol << "});\n";
  out << "  table.script_hashes.emplace(\"/index.html\", std::vector<std::string>{\"" << hashes[0] << "\"});\n";
  out << "  table.script_hashes.emplace(\"/viewer.html\", std::vector<std::string>{\"" << hashes[1] << "\"});\n";
  out << "  return table;\n}\n\n}  // namespace quarnel\n";
  return out.str();
}

std::string window_icon_source(const std::string& svg_path) {
  GError* raw_error = nullptr;
  std::unique_ptr<GdkPixbuf, decltype(&g_object_unref)> pixbuf(
      gdk_pixbuf_new_from_file_at_scale(svg_path.c_str(), 32, 32, FALSE, &raw_error), &g_object_unref);
  std::unique_ptr<GError, decltype(&g_error_free)> error(raw_error, &g_error_free);
  if (!pixbuf) throw Failure{"cannot draw " + svg_path + ": " + (error ? error->message : "unknown error")};
  const int width = gdk_pixbuf_get_width(pixbuf.get()), height = gdk_pixbuf_get_height(pixbuf.get());
  const int channels = gdk_pixbuf_get_n_channels(pixbuf.get()), stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  if (width != 32 || height != 32 || channels != 4) throw Failure{"the window icon must draw as 32 x 32 RGBA"};
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  std::string rgba;
  for (int y = 0; y < height; ++y) rgba.append(reinterpret_cast<const char*>(pixels + y * stride), 32 * 4);
  std::ostringstream out;
  out << "// Generated by tools/embed_assets from ui/assets/favicon.svg. Do not edit.\n"
         "#include \"app_config.h\"\n\nnamespace quarnel {\nnamespace {\n\n"
      << byte_array("kWindowIcon", rgba)
      << "\n}  // namespace\n\nstd::span<const std::uint8_t> default_window_icon() { return kWindowIcon; }\n\n"
         "}  // namespace quarnel\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 14) {
    std::cerr << "usage: embed_assets <index.html> <page-start.js> <page-later.js> <viewer.html> <favicon.svg> "
                 "<font.ttf> <bold-font.ttf> <export-libraries.js> <Example_Harness.csv> <Example_Project.qnl> "
                 "<BOM_Report.csv> <assets.cpp> <window_icon.cpp>\n";
    return 2;
  }
  try {
    if (sodium_init() < 0) throw Failure{"libsodium failed to start"};
    write_file(argv[12], page_source({read_file(argv[1]), read_file(argv[2]), read_file(argv[3]), read_file(argv[4]),
                                      read_file(argv[5]), read_file(argv[6]), read_file(argv[7]), read_file(argv[8]),
                                      read_file(argv[9]), read_file(argv[10]), read_file(argv[11])}));
    write_file(argv[13], window_icon_source(argv[5]));
  } catch (const Failure& f) {
    std::cerr << "embed_assets: " << f.text << '\n';
    return 1;
  }
  return 0;
}
