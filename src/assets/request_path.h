#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

/**
 * The asset path of a request address: without query, fragment and origin,
 * one trailing "/" removed, percent-decoded (ill-formed UTF-8 becomes U+FFFD),
 * "index.html" when empty, else without one leading "/".
 */
std::string request_path(std::string_view uri);

/** A table key from a path: its components joined by "/", one leading "/", no trailing "/". */
std::string asset_key(std::string_view path);

/** The keys tried in order: the path, path + ".html", path + "/index.html", "index.html". */
std::vector<std::string> lookup_keys(std::string_view path);

}  // namespace quarnel
