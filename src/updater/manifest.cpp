/*
 * Reads the update endpoint's JSON release manifest and picks a package from it. read_manifest
 * checks that the version is a semantic version and reads the optional notes and date. It also
 * checks that platforms is a map when present, and keeps the whole document. choose_package later
 * looks up url and signature either at the top level or under the first usable platform key.
 * endpoint_address fills the endpoint template's placeholders, and is_update decides whether an
 * offered version replaces the running one.
 */
#include "updater/manifest.h"

#include "calls/call_args.h"

namespace quarnel::updater {

namespace {

using nlohmann::json;

Error wrong_type(std::string_view field, const json& found, std::string_view expected) {
  // Gives, for example, "invalid type: <description>, expected a string for `version`".
  std::string text = "invalid type: " + describe_json_value(found) + ", expected ";
  text.append(expected).append(" for `").append(field).append("`");
  return failure(std::move(text));
}

// A text field that may be absent or null.
Result<std::optional<std::string>> optional_text(const json& object, std::string_view field) {
  auto it = object.find(field);
  if (it == object.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return wrong_type(field, *it, "a string");
  return std::optional<std::string>(it->get<std::string>());
}

const std::string* text_field(const json& object, std::string_view field) {
  auto it = object.find(field);
  // An absent field and a non-string field both give null, so callers treat a wrong type like a
  // missing field.
  return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::string quoted_list(const std::vector<std::string>& keys) {
  std::string text = "[";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) text += ", ";
    // Each key is dumped as a JSON string so it appears in double quotes, as in
    // ["linux-x86_64-deb", "linux-x86_64"].
    text += json(keys[i]).dump();
  }
  return text + "]";
}

}  // namespace

Result<ReleaseManifest> read_manifest(std::string_view body) {
  json raw;
  try {
    raw = json::parse(body);
  } catch (const json::parse_error& error) {
    return failure(std::string("the release JSON could not be read: ") + error.what());
  }
  if (!raw.is_object()) return wrong_type("release JSON", raw, "an object");
  auto version = raw.find("version");
  if (version == raw.end()) return failure("missing field `version`");
  if (!version->is_string()) return wrong_type("version", *version, "a string");
  ReleaseManifest manifest;
  manifest.version_text = version->get<std::string>();
  auto parsed = parse_semantic_version(manifest.version_text);
  if (!parsed) return failure("the release version is not a semantic version: " + manifest.version_text);
  manifest.version = *parsed;
  auto notes = optional_text(raw, "notes");
  if (!notes) return notes.take_error();
  manifest.notes = std::move(*notes);
  auto date = optional_text(raw, "pub_date");
  if (!date) return date.take_error();
  manifest.pub_date = std::move(*date);
  // Only the shape is checked here; the entries themselves are read by choose_package.
  if (auto platforms = raw.find("platforms"); platforms != raw.end() && !platforms->is_null() && !platforms->is_object()) {
    return wrong_type("platforms", *platforms, "a map");
  }
  manifest.raw = std::move(raw);
  return manifest;
}

std::vector<std::string> package_keys(std::string_view package_kind) {
  std::vector<std::string> keys;
  // Kind "deb" gives linux-x86_64-deb then linux-x86_64; an empty kind gives only linux-x86_64.
  if (!package_kind.empty()) keys.push_back("linux-x86_64-" + std::string(package_kind));
  keys.emplace_back("linux-x86_64");
  return keys;
}

Result<PackageChoice> choose_package(const ReleaseManifest& manifest, const std::vector<std::string>& keys) {
  const json& raw = manifest.raw;
  auto platforms = raw.find("platforms");
  // Without a platforms map, the manifest describes a single package at its top level.
  if (platforms == raw.end() || platforms->is_null()) {
    const std::string* url = text_field(raw, "url");
    if (!url) return failure("the `url` field was not set on the updater response");
    const std::string* signature = text_field(raw, "signature");
    if (!signature) return failure("the `signature` field was not set on the updater response");
    return PackageChoice{*url, *signature};
  }
  for (const std::string& key : keys) {
    auto entry = platforms->find(key);
    // Keys are tried in order, and an entry lacking a string url or signature is passed over for
    // the next key.
    if (entry == platforms->end() || !entry->is_object()) continue;
    const std::string* url = text_field(*entry, "url");
    const std::string* signature = text_field(*entry, "signature");
    if (url && signature) return PackageChoice{*url, *signature};
  }
  return failure("None of the fallback platforms `" + quoted_list(keys) +
                 "` were found in the response `platforms` object");
}

std::string endpoint_address(std::string_view endpoint, std::string_view current_version, std::string_view package_kind) {
  const std::pair<std::string_view, std::string_view> values[] = {
      {"current_version", current_version}, {"target", "linux"}, {"arch", "x86_64"}, {"bundle_type", package_kind}};
  std::string address(endpoint);
  for (const auto& [name, value] : values) {
    // Each placeholder is tried in plain braces and percent-encoded with uppercase or lowercase
    // hex digits.
    for (const std::string& placeholder :
         {"{{" + std::string(name) + "}}", "%7B%7B" + std::string(name) + "%7D%7D", "%7b%7b" + std::string(name) + "%7d%7d"}) {
      for (std::size_t at = address.find(placeholder); at != std::string::npos;
           at = address.find(placeholder, at + value.size())) {
        address.replace(at, placeholder.size(), value);
      }
    }
  }
  return address;
}

bool is_update(const SemanticVersion& offered, const SemanticVersion& running) {
  // When the versions differ, only a greater offered version is an update. Otherwise build
  // metadata breaks the tie: 1.2.0+5 offered over 1.2.0 running counts, but equal metadata,
  // including none on both sides, does not.
  if (offered != running) return offered > running;
  // Equal up to build metadata, which still orders: none ranks lowest, then
  // its identifiers compare as pre-release identifiers do.
  if (offered.build.empty() || running.build.empty()) return !offered.build.empty() && running.build.empty();
  // Putting the build identifiers into the pre_release of otherwise empty versions borrows
  // SemanticVersion's pre-release ordering.
  SemanticVersion a, b;
  a.pre_release = offered.build;
  b.pre_release = running.build;
  return a > b;
}

}  // namespace quarnel::updater
