/*
 * Turns a request address into table keys: request_path strips query, fragment and origin and
 * decodes what is left, asset_key normalizes the components of a path, and lookup_keys builds the
 * four candidates that a caller tries in order.
 */
#include "request_path.h"

#include "utf8_text.h"

namespace quarnel {

std::string request_path(std::string_view uri) {
  // Query and fragment are cut first, so a "://" or "/" inside them cannot be taken for the
  // origin.
  uri = uri.substr(0, uri.find_first_of("?#"));
  if (auto scheme_end = uri.find("://"); scheme_end != std::string_view::npos) {
    auto path_start = uri.find('/', scheme_end + 3);
    uri = path_start == std::string_view::npos ? std::string_view{} : uri.substr(path_start);
  }
  if (!uri.empty() && uri.back() == '/') uri.remove_suffix(1);
  std::string path = utf8_lossy(percent_decode(uri));
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

std::string asset_key(std::string_view path) {
  // Components as the platform splits them: "/" separates, empty parts and
  // "." after the first component drop out, ".." stays (and matches nothing).
  std::string key;
  bool first = true;
  std::size_t start = 0;
  // The `<=` test lets the part after the last "/" be read, and the whole path when it has no "/";
  // an empty final part is dropped.
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() && !(part == "." && !first)) {
      key += '/';
      key += part;
      first = false;
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

std::vector<std::string> lookup_keys(std::string_view path) {
  std::string p(path);
  // For the path "docs", the keys are "/docs", "/docs.html", "/docs/index.html" and "/index.html".
  return {asset_key(p), asset_key(p + ".html"), asset_key(p + "/index.html"), asset_key("index.html")};
}

}  // namespace quarnel
