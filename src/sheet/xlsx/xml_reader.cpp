/*
 * Pulls XML events out of a ByteSource through one growable buffer. more() drops the bytes already
 * read and keeps the unfinished token, then refills from the source. next() sends each token to
 * read_tag, which picks read_start_tag, read_end_tag or read_special, or to read_text. Open
 * element names are copied into names_, and the open_ stack holds their offsets, so end tags still
 * match after the buffer moves. Text and attribute values go through check_chars and, only when it
 * reports references or line ends, through decode. Every returned view points into buffer_,
 * scratch_ or decoded_, which is why each one lasts only until the next call.
 */
#include "sheet/xlsx/xml_reader.h"

#include <algorithm>
#include <cstring>

#include "sheet/xlsx/ascii_case.h"
#include "sheet/shared/utf8.h"

namespace quarnel::sheet {

namespace {

// Size of the first buffer when the source's size hint is unknown or large; later growth doubles
// it.
constexpr std::size_t kInitialBuffer = 256 * 1024;
// Text longer than this is given in pieces of about this size.
constexpr std::size_t kTextPieceBytes = kInitialBuffer / 2;
// No tag, comment or CDATA section of a real part comes near this; text,
// which comes in pieces, is never held whole.
constexpr std::size_t kMaxTokenBytes = std::size_t{16} << 20;

// Bit flags OR-ed together per byte in kClasses, so one byte can carry several classes.
enum : unsigned char { kNameStart = 1, kName = 2, kSpace = 4, kTextSpecial = 8, kValueSpecial = 16 };

struct CharClasses {
  unsigned char of[256] = {};
  constexpr CharClasses() {
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      // Bytes from 0x80 up count as name characters so UTF-8 names pass the fast scan;
      // finish_start_tag checks their UTF-8 afterwards, and only when such a byte was seen.
      const bool start = letter || c == '_' || c == ':' || c >= 0x80;
      const bool name = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
      unsigned char k = 0;
      if (start) k |= kNameStart;
      if (name) k |= kName;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') k |= kSpace;
      // Bytes that need a closer look in character data: markup, references,
      // control characters, line ends to normalise and non-ASCII.
      if (c < 0x20 || c == '&' || c >= 0x80) k |= kTextSpecial;
      // Attribute values also flag '<', which may not appear raw there; in text the scan already
      // stops at '<'.
      if (c < 0x20 || c == '&' || c >= 0x80 || c == '<') k |= kValueSpecial;
      of[c] = k;
    }
  }
};
// Built at compile time, so class_of is one table load.
constexpr CharClasses kClasses;

// Names in workbook parts are a few bytes long: a plain loop beats memcmp.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// The cast to unsigned char makes bytes above 0x7F index entries 128 to 255 rather than negative
// ones.
inline unsigned char class_of(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

// Tab, LF, CR and the ranges that leave out other controls, the surrogates D800 to DFFF, FFFE and
// FFFF; decode uses it for numeric references.
bool is_xml_char(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

}  // namespace

// Copies as much as fits and moves the view past it; once the view is empty every read gives 0,
// the end signal. For 10 bytes read 4 at a time the results are 4, 4, 2, 0.
Result<std::size_t> MemorySource::read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size());
  std::memcpy(buffer, bytes_.data(), n);
  bytes_.remove_prefix(n);
  return n;
}

XmlReader::XmlReader(ByteSource& source, std::string part_name)
    : source_(source), part_name_(std::move(part_name)) {}

// Sets failed_, so every later next() gives Failed. The offset is that of the current token start,
// position_ plus consumed_.
XmlReader::Event XmlReader::fail(std::string_view detail, bool in_attribute) {
  failed_ = true;
  error_ = (in_attribute ? "Xml attribute error: " : "Xml error: ") + std::string(detail) + " (" + part_name_ + ", byte " +
           std::to_string(offset_of(position_)) + ")";
  return Event::Failed;
}

// Keeps the source's own text, without part name or offset.
XmlReader::Event XmlReader::fail_source(Error error) {
  failed_ = true;
  error_ = std::move(error.text);
  return Event::Failed;
}

bool XmlReader::more() {
  if (input_ended_ || failed_) return false;
  // Keep the unfinished token, drop what came before it.
  if (position_ > 0) {
    // The memmove invalidates every view into the buffer, so callers may hold views only until the
    // next call. consumed_ keeps the reported byte offsets absolute.
    std::memmove(buffer_.get(), buffer_.get() + position_, length_ - position_);
    consumed_ += position_;
    length_ -= position_;
    position_ = 0;
  }
  // At this point length_ is the size of the one unfinished token, so a tag, comment or CDATA
  // section that never closes stops at 16 MiB instead of growing the buffer without end.
  if (length_ >= kMaxTokenBytes) {
    fail("markup longer than " + std::to_string(kMaxTokenBytes >> 20) + " MiB");
    return false;
  }
  // Growing once the kept token fills more than half the buffer leaves at least half a buffer free
  // for each refill.
  if (capacity_ == 0 || length_ > capacity_ / 2) {
    // A small part needs no more than its own size (and one byte to see its end).
    const std::uint64_t hint = source_.size_hint();
    // A hint of 1000 gives max(1001, 4096) = 4096 bytes, and a hint of 100000 gives 100001. A hint
    // of 0 or of at least 256 KiB gives 262144. The extra byte lets the fill loop meet the zero
    // read, and set input_ended_, before the buffer is full.
    const std::size_t first = hint != 0 && hint < kInitialBuffer ? std::max<std::size_t>(hint + 1, 4096) : kInitialBuffer;
    const std::size_t grown = capacity_ == 0 ? first : capacity_ * 2;
    // The new bytes stay uninitialised; only the first length_ are copied over.
    auto bigger = std::make_unique_for_overwrite<char[]>(grown);
    if (length_ != 0) std::memcpy(bigger.get(), buffer_.get(), length_);
    buffer_ = std::move(bigger);
    capacity_ = grown;
  }
  const std::size_t before = length_;
  // Short reads do not stop the loop; only a full buffer or a zero read does.
  while (length_ < capacity_) {
    auto n = source_.read(buffer_.get() + length_, capacity_ - length_);
    if (!n) {
      fail_source(n.take_error());
      return false;
    }
    if (*n == 0) {
      input_ended_ = true;
      break;
    }
    length_ += *n;
  }
  // True only when new bytes arrived, so callers retrying a token never spin on an exhausted
  // source.
  return length_ > before;
}

XmlReader::Event XmlReader::next() {
  if (failed_) return Event::Failed;
  // Gives a self-closing element its EndElement without reading input.
  if (pending_end_) {
    pending_end_ = false;
    pop_element();
    return Event::EndElement;
  }

  if (!started_) {
    started_ = true;
    if (!more() && failed_) return Event::Failed;
    // On the first call the UTF-8 byte-order mark is skipped. Setting document_start_ to 3 lets
    // read_special still accept an XML declaration straight after it. An empty input falls through
    // to the "no element found" failure.
    if (length_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) position_ = document_start_ = 3;
  }
  for (;;) {
    // The input ended on a token boundary. Open elements fail with the innermost name expected, no
    // root fails, and otherwise the document is complete.
    if (position_ == length_ && !more()) {
      if (failed_) return Event::Failed;
      if (depth_ != 0) {
        failed_ = true;
        error_ = "Unexpected end of xml, expecting '</" + std::string(open_name(depth_ - 1)) + ">'";
        return Event::Failed;
      }
      if (!root_seen_) return fail("no element found");
      return Event::End;
    }
    if (buffer_[position_] == '<') {
      const Event event = read_tag();
      // An empty CDATA section also gives empty text and is skipped in the same way.
      if (event == Event::Text && text_.empty()) continue;  // comments, instructions
      return event;
    }
    const Event event = read_text();
    // Text outside the root is only checked and then dropped; root_closed_ picks the message that
    // tells before from after.
    if (event == Event::Text && depth_ == 0) {
      // Outside the root element only white space may stand.
      for (const char c : text_)
        if (!(class_of(c) & kSpace)) return fail(root_closed_ ? "junk after document element" : "text before the root element");
      continue;
    }
    return event;
  }
}

XmlReader::Event XmlReader::read_tag() {
  for (;;) {
    // Two bytes are enough to tell an end tag, a special token and a start tag apart; read_special
    // relies on rest[1] existing.
    if (length_ - position_ < 2) {
      if (!more()) return failed_ ? Event::Failed : fail("unclosed token");
      continue;
    }
    const char second = buffer_[position_ + 1];
    if (second == '/') return read_end_tag();
    if (second == '?' || second == '!') return read_special();
    return read_start_tag();
  }
}

// Closes the innermost element. Its name stays readable (local_name_ points
// into names_) until the next start tag overwrites it.
void XmlReader::pop_element() {
  // names_used_ goes back to the element's start, so the next start tag reuses its space.
  const OpenElement& element = open_[--depth_];
  local_name_ = std::string_view(names_.data() + element.start + element.local, element.length - element.local);
  names_used_ = element.start;
  if (depth_ == 0) root_closed_ = true;
}

XmlReader::Event XmlReader::read_start_tag() {
  for (;;) {
    // Each pass rescans the whole tag from position_, because more() may have moved the bytes that
    // base and every attribute view point at. For the same reason attributes_ is cleared each
    // pass.
    const char* const base = buffer_.get();
    const std::size_t end = length_;
    std::size_t i = position_ + 1;
    attributes_.clear();
    // The OR of all name bytes has its high bit set exactly when some byte is 0x80 or above.
    unsigned char seen = 0;  // classes of the bytes in names, to spot non-ASCII
    bool self_closing = false;
    if (i >= end) {
      if (!more()) return failed_ ? Event::Failed : fail("unclosed token");
      continue;
    }
    if (!(class_of(base[i]) & kNameStart)) return fail("not well-formed (invalid token)");
    std::size_t colon = 0;
    while (i < end && (class_of(base[i]) & kName)) {
      // The last colon wins, so the local name is what follows it: "x:row" gives "row".
      if (base[i] == ':') colon = i;
      seen |= static_cast<unsigned char>(base[i]);
      ++i;
    }
    const std::size_t name_end = i;
    const std::size_t name_colon = colon;
    bool incomplete = false;
    for (;;) {
      const std::size_t space_start = i;
      while (i < end && (class_of(base[i]) & kSpace)) ++i;
      if (i >= end) { incomplete = true; break; }
      const char c = base[i];
      if (c == '>') { ++i; break; }
      if (c == '/') {
        if (i + 1 >= end) { incomplete = true; break; }
        if (base[i + 1] != '>') return fail("not well-formed (invalid token)");
        self_closing = true;
        i += 2;
        break;
      }
      // An attribute must follow white space, so <c a="1"b="2"> fails.
      if (i == space_start || !(class_of(c) & kNameStart)) return fail("not well-formed (invalid token)", true);
      const std::size_t attribute_start = i;
      colon = 0;
      while (i < end && (class_of(base[i]) & kName)) {
        if (base[i] == ':') colon = i;
        seen |= static_cast<unsigned char>(base[i]);
        ++i;
      }
      const std::size_t attribute_end = i;
      while (i < end && (class_of(base[i]) & kSpace)) ++i;
      if (i >= end) { incomplete = true; break; }
      if (base[i] != '=') return fail("not well-formed (invalid token)", true);
      ++i;
      while (i < end && (class_of(base[i]) & kSpace)) ++i;
      if (i >= end) { incomplete = true; break; }
      const char quote = base[i];
      if (quote != '"' && quote != '\'') return fail("not well-formed (invalid token)", true);
      std::size_t j = i + 1;
      unsigned char special = 0;
      while (j < end && base[j] != quote) special |= class_of(base[j++]);
      if (j >= end) { incomplete = true; break; }
      const std::string_view raw(base + i + 1, j - i - 1);
      bool needs_decoding = false;
      if ((special & kValueSpecial) && !check_chars(raw, true, needs_decoding)) return Event::Failed;
      const std::string_view qualified(base + attribute_start, attribute_end - attribute_start);
      const std::string_view local = colon ? std::string_view(base + colon + 1, attribute_end - colon - 1) : qualified;
      attributes_.push_back({qualified, local, raw, needs_decoding});
      i = j + 1;
    }
    if (incomplete) {
      if (!more()) return failed_ ? Event::Failed : fail("unclosed token");
      continue;
    }
    // i now points past '>' or "/>".
    return finish_start_tag(i, name_end, name_colon, (seen & 0x80) != 0, self_closing);
  }
}

XmlReader::Event XmlReader::finish_start_tag(std::size_t after, std::size_t name_end, std::size_t colon,
                                             bool non_ascii, bool self_closing) {
  const char* const base = buffer_.get();
  const std::string_view qualified(base + position_ + 1, name_end - position_ - 1);
  if (non_ascii) {
    if (!is_valid_utf8(qualified)) return fail("not well-formed (invalid token)");
    for (const auto& attribute : attributes_)
      if (!is_valid_utf8(attribute.qualified)) return fail("not well-formed (invalid token)", true);
  }
  const std::size_t count = attributes_.size();
  // With at most 8 attributes there are at most 28 pairwise comparisons. Names are compared
  // qualified, so a:x and b:x are both allowed, and attribute() then gives the first.
  if (count <= 8) {
    for (std::size_t a = 0; a + 1 < count; ++a)
      for (std::size_t b = a + 1; b < count; ++b)
        if (attributes_[a].qualified.size() == attributes_[b].qualified.size() &&
            same_bytes(attributes_[a].qualified.data(), attributes_[b].qualified.data(), attributes_[a].qualified.size()))
          return fail("duplicate attribute", true);
  } else {
    // Sorted, so that a tag with a great many attributes stays cheap.
    std::vector<std::string_view> names;
    names.reserve(count);
    for (const auto& attribute : attributes_) names.push_back(attribute.qualified);
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) return fail("duplicate attribute", true);
  }
  // Values with references are decoded now, so that a bad one fails the tag.
  decoded_.clear();
  std::size_t to_decode = 0;
  for (const auto& attribute : attributes_) to_decode += attribute.needs_decoding;
  if (to_decode != 0) {
    decoded_.resize(to_decode);
    std::size_t d = 0;
    for (auto& attribute : attributes_) {
      if (!attribute.needs_decoding) continue;
      if (!decode(attribute.raw, true, decoded_[d])) return Event::Failed;
      attribute.raw = decoded_[d++];
    }
  }
  // A second root element is refused here, after its attributes passed their checks.
  if (root_closed_) return fail("junk after document element");
  if (depth_ >= kMaxXmlDepth)
    return fail("elements nested deeper than " + std::to_string(kMaxXmlDepth) + " levels");
  const std::size_t start = names_used_;
  // open_ holds offsets, not pointers, so this resize, which may move names_, leaves the stack
  // valid; local_name_ is set again below.
  if (names_.size() < start + qualified.size()) names_.resize(2 * (start + qualified.size()));
  char* const copy = names_.data() + start;
  for (std::size_t k = 0; k < qualified.size(); ++k) copy[k] = qualified[k];  // names are short
  names_used_ = start + qualified.size();
  // qualified starts at position_ + 1, so colon - position_ is the index after the colon within
  // it. For "<x:row" at p, the colon is at p + 2, the offset is 2, and the local name is "row".
  const std::size_t local_offset = colon ? colon - position_ : 0;
  open_[depth_++] = {start, qualified.size(), local_offset};
  local_name_ = std::string_view(names_.data() + start + local_offset, qualified.size() - local_offset);
  root_seen_ = true;
  pending_end_ = self_closing;
  // position_ moves only now, so any failure above reports the offset of the tag's '<'.
  position_ = after;
  return Event::StartElement;
}

XmlReader::Event XmlReader::read_end_tag() {
  for (;;) {
    const char* const base = buffer_.get();
    if (depth_ != 0) {
      // The usual case: the innermost element's name, then ">".
      const std::string_view open = open_name(depth_ - 1);
      const std::size_t i = position_ + 2;
      // Needs at least open.size() + 1 bytes after "</", so the '>' read exists. For "</row>" that
      // means 4 bytes. White space before '>' or a mismatch goes to the slow path below.
      if (length_ - i > open.size() && base[i + open.size()] == '>' && same_bytes(base + i, open.data(), open.size())) {
        position_ = i + open.size() + 1;
        pop_element();
        return Event::EndElement;
      }
    }
    // The slow path allows only white space between the name and the first '>'. The name must
    // equal the innermost open one, so any end tag at depth 0 fails.
    const void* close = std::memchr(base + position_, '>', length_ - position_);
    if (close == nullptr) {
      if (!more()) return failed_ ? Event::Failed : fail("unclosed token");
      continue;
    }
    const std::size_t end = static_cast<const char*>(close) - base;
    std::size_t name_end = position_ + 2;
    while (name_end < end && (class_of(base[name_end]) & kName)) ++name_end;
    for (std::size_t k = name_end; k < end; ++k)
      if (!(class_of(base[k]) & kSpace)) return fail("not well-formed (invalid token)");
    const std::string_view qualified(base + position_ + 2, name_end - position_ - 2);
    if (depth_ == 0 || open_name(depth_ - 1) != qualified)
      return fail("mismatched tag");
    position_ = end + 1;
    pop_element();
    return Event::EndElement;
  }
}

// Comments, processing instructions, CDATA sections and the refused document
// type declaration. Gives an empty Text for what carries no data.
XmlReader::Event XmlReader::read_special() {
  for (;;) {
    const char* const base = buffer_.get();
    const std::string_view rest(base + position_, length_ - position_);
    std::string_view opener, closer;
    if (rest[1] == '?') {
      opener = "<?", closer = "?>";
    } else {
      // Up to nine bytes tell the kinds of "<!" apart.
      if (rest.size() < 9 && !input_ended_) {
        if (!more()) return failed_ ? Event::Failed : fail("unclosed token");
        continue;
      }
      if (rest.substr(0, 4) == "<!--") {
        opener = "<!--", closer = "-->";
      } else if (rest.substr(0, 9) == "<![CDATA[") {
        opener = "<![CDATA[", closer = "]]>";
      } else if (rest.substr(0, 9) == "<!DOCTYPE") {
        return fail("document type declarations are not allowed");
      } else {
        return fail("not well-formed (invalid token)");
      }
    }
    // The search starts after the opener, so "<!-->" does not count as a closed comment.
    const std::size_t close = rest.find(closer, opener.size());
    if (close == std::string_view::npos) {
      if (!more()) return failed_ ? Event::Failed : fail("unclosed token");
      continue;
    }
    const std::string_view body = rest.substr(opener.size(), close - opener.size());
    const std::uint64_t at = offset_of(position_);
    const std::size_t after = position_ + close + closer.size();
    if (opener == "<?") {
      std::size_t target_end = 0;
      while (target_end < body.size() && (class_of(body[target_end]) & kName)) ++target_end;
      const std::string_view target = body.substr(0, target_end);
      if (target.empty()) return fail("not well-formed (invalid token)");
      if (equals_ignoring_ascii_case(target, "xml")) {
        // The target is compared ignoring case, so "<?XML" also counts as a declaration. It must
        // stand at offset 0, or 3 after a byte-order mark.
        if (at != document_start_) return fail("XML or text declaration not at start of entity");
        // A declaration without an encoding is accepted. UTF-16 is accepted only when the source
        // reports that it converted the part.
        const std::size_t key = body.find("encoding");
        if (key != std::string_view::npos) {
          const std::size_t quote = body.find_first_of("\"'", key);
          if (quote != std::string_view::npos) {
            const std::size_t quote_end = body.find(body[quote], quote + 1);
            const std::string_view encoding = body.substr(quote + 1, quote_end == std::string_view::npos
                                                                          ? std::string_view::npos
                                                                          : quote_end - quote - 1);
            // A part in UTF-16 reaches the reader already as UTF-8, its
            // declaration as it was written.
            const bool utf16 = source_.transcoded_from_utf16() && equals_ignoring_ascii_case(encoding, "utf-16");
            if (!utf16 && !equals_ignoring_ascii_case(encoding, "utf-8") &&
                !equals_ignoring_ascii_case(encoding, "utf8") && !equals_ignoring_ascii_case(encoding, "us-ascii"))
              return fail("unsupported encoding " + std::string(encoding));
          }
        }
      }
      if (!is_valid_utf8(body)) return fail("not well-formed (invalid token)");
      text_ = {};
      position_ = after;
      return Event::Text;
    }
    if (opener == "<!--") {
      if (!is_valid_utf8(body)) return fail("not well-formed (invalid token)");
      text_ = {};
      position_ = after;
      return Event::Text;
    }
    // CDATA is allowed only inside the root element.
    if (depth_ == 0) return fail("not well-formed (invalid token)");
    bool needs_decoding = false;
    if (!check_chars(body, false, needs_decoding)) return Event::Failed;
    // check_chars also reports '&', which this loop copies unchanged; only CR and CR LF become LF.
    if (needs_decoding) {
      // Only line ends to normalise: CDATA has no references.
      scratch_.clear();
      for (std::size_t k = 0; k < body.size(); ++k) {
        if (body[k] == '\r') {
          scratch_.push_back('\n');
          if (k + 1 < body.size() && body[k + 1] == '\n') ++k;
        } else {
          scratch_.push_back(body[k]);
        }
      }
      text_ = scratch_;
    } else {
      text_ = body;
    }
    position_ = after;
    return Event::Text;
  }
}

namespace {

// Where a text piece may end without splitting a reference, a CR LF pair or
// a UTF-8 sequence: at `end`, or a few bytes before it.
std::size_t piece_end(const char* base, std::size_t start, std::size_t end) {
  std::size_t cut = end;
  // A reference is at most a dozen bytes long.
  for (std::size_t k = end; k > start && end - k < 16; --k) {
    if (base[k - 1] == ';') break;
    if (base[k - 1] == '&') {
      cut = k - 1;
      break;
    }
  }
  if (cut == end) {
    std::size_t k = end;
    while (k > start && end - k < 3 && (static_cast<unsigned char>(base[k - 1]) & 0xC0) == 0x80) --k;
    if (k > start && static_cast<unsigned char>(base[k - 1]) >= 0xC0) cut = k - 1;
  }
  // A trailing CR moves to the next piece so that CR LF is normalised as one line end.
  if (cut > start && base[cut - 1] == '\r') --cut;
  return cut;
}

}  // namespace

XmlReader::Event XmlReader::read_text() {
  for (;;) {
    const char* const base = buffer_.get();
    std::size_t end = position_;
    unsigned char special = 0;
    while (end < length_ && base[end] != '<') special |= class_of(base[end++]);
    // Text running to the end of the buffer waits for more input until a piece holds 128 KiB. Text
    // at the end of the input is given whole.
    if (end == length_ && !input_ended_) {
      // A long text comes in pieces: the buffer keeps its size, however much
      // text (or white space between elements) a part holds.
      if (end - position_ < kTextPieceBytes) {
        if (!more() && failed_) return Event::Failed;
        continue;
      }
      // What the cut leaves out can only make the piece's check stricter.
      end = piece_end(base, position_, end);
    }
    const std::string_view raw(base + position_, end - position_);
    bool needs_decoding = false;
    if ((special & kTextSpecial) && !check_chars(raw, false, needs_decoding)) return Event::Failed;
    // text_ then points into scratch_, and otherwise into the buffer; both last until the next
    // call.
    if (needs_decoding) {
      if (!decode(raw, false, scratch_)) return Event::Failed;
      text_ = scratch_;
    } else {
      text_ = raw;
    }
    position_ = end;
    return Event::Text;
  }
}

// Checks character data or an attribute value: valid UTF-8, no control
// characters XML forbids, no "<" in attributes. Tells whether references or
// line ends need decoding.
bool XmlReader::check_chars(std::string_view raw, bool attribute, bool& needs_decoding) {
  std::size_t k = 0;
  while (k < raw.size()) {
    const char c = raw[k];
    // Plain bytes are skipped with a single table test.
    if (!(class_of(c) & kTextSpecial) && !(attribute && c == '<')) {
      ++k;
      continue;
    }
    if (c == '<') {
      fail("not well-formed (invalid token)", attribute);
      return false;
    }
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      // One character at a time: what follows it needs the same checks.
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      if (raw.size() - k < length || valid_utf8_prefix(raw.substr(k, length)) != length) {
        fail("not well-formed (invalid UTF-8)", attribute);
        return false;
      }
      // U+FFFE and U+FFFF are no XML characters.
      if (byte == 0xEF && raw[k + 1] == '\xBF' && (raw[k + 2] == '\xBE' || raw[k + 2] == '\xBF')) {
        fail("not well-formed (invalid character)", attribute);
        return false;
      }
      k += length;
      continue;
    }
    // In attributes, LF and tab also need decoding, because they become spaces. Every other
    // control byte fails.
    if (c == '&' || c == '\r' || (attribute && (c == '\n' || c == '\t'))) {
      needs_decoding = true;
    } else if (c != '\n' && c != '\t') {
      fail("not well-formed (invalid character)", attribute);
      return false;
    }
    ++k;
  }
  return true;
}

// Expands references and normalises line ends (and, in attributes, white
// space characters to spaces).
bool XmlReader::decode(std::string_view raw, bool attribute, std::string& out) {
  out.clear();
  out.reserve(raw.size());
  for (std::size_t k = 0; k < raw.size(); ++k) {
    const char c = raw[k];
    if (c == '\r') {
      out.push_back(attribute ? ' ' : '\n');
      if (k + 1 < raw.size() && raw[k + 1] == '\n') ++k;
      continue;
    }
    if (attribute && (c == '\n' || c == '\t')) {
      out.push_back(' ');
      continue;
    }
    if (c != '&') {
      out.push_back(c);
      continue;
    }
    const std::size_t semicolon = raw.find(';', k + 1);
    // The ';' must lie at most 12 bytes after the '&'. "&#x10FFFF;" has it at 9.
    if (semicolon == std::string_view::npos || semicolon - k > 12) {
      fail("not well-formed (malformed reference)", attribute);
      return false;
    }
    const std::string_view reference = raw.substr(k + 1, semicolon - k - 1);
    k = semicolon;
    if (reference == "lt") { out.push_back('<'); continue; }
    if (reference == "gt") { out.push_back('>'); continue; }
    if (reference == "amp") { out.push_back('&'); continue; }
    if (reference == "quot") { out.push_back('"'); continue; }
    if (reference == "apos") { out.push_back('\''); continue; }
    if (reference.size() >= 2 && reference[0] == '#') {
      // Only a lowercase 'x' marks hex, so "&#X41;" fails on the 'X'.
      const bool hex = reference[1] == 'x';
      const std::string_view digits = reference.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      bool good = !digits.empty();
      for (const char d : digits) {
        std::uint32_t v;
        if (d >= '0' && d <= '9') v = static_cast<std::uint32_t>(d - '0');
        else if (hex && d >= 'a' && d <= 'f') v = static_cast<std::uint32_t>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F') v = static_cast<std::uint32_t>(d - 'A' + 10);
        else { good = false; break; }
        cp = cp * (hex ? 16 : 10) + v;
        // Checked after every digit, so a long digit run fails before cp can overflow. "&#65;"
        // gives 'A', and "&#0;" fails is_xml_char.
        if (cp > 0x10FFFF) { good = false; break; }
      }
      if (!good || !is_xml_char(cp)) {
        fail("reference to invalid character number", attribute);
        return false;
      }
      append_utf8(out, cp);
      continue;
    }
    fail("undefined entity &" + std::string(reference) + ";", attribute);
    return false;
  }
  return true;
}

bool XmlReader::take_text_element(std::string_view name, std::string_view& text) {
  // Refuses while a self-closing EndElement is pending or at the depth limit, so it never takes an
  // element that next() would handle differently.
  if (failed_ || pending_end_ || depth_ == 0 || depth_ >= kMaxXmlDepth) return false;
  const char* const p = buffer_.get() + position_;
  const std::size_t available = length_ - position_;
  const std::size_t n = name.size();
  // "<v>" and "</v>" need 2n + 5 bytes, which is 7 for a one-byte name. Only bytes already
  // buffered are looked at; an element cut by the buffer end gives false and goes through next().
  if (available < 2 * n + 5 || p[0] != '<' || p[n + 1] != '>' || !same_bytes(p + 1, name.data(), n)) return false;
  std::size_t j = n + 2;
  unsigned char special = 0;
  while (j < available && p[j] != '<') special |= class_of(p[j++]);
  // Any control, '&', CR or non-ASCII byte refuses the shortcut, so the text needs no check_chars.
  // A tag with attributes or white space fails the '>' test instead.
  if ((special & kTextSpecial) || available - j < n + 3 || p[j + 1] != '/' || p[j + 2 + n] != '>' ||
      !same_bytes(p + j + 2, name.data(), n))
    return false;
  text = std::string_view(p + n + 2, j - n - 2);
  // No events are given and depth_ and name() stay as they were.
  position_ += j + n + 3;
  return true;
}

// Looks only at the current start tag's attributes and matches by local name, ignoring any prefix;
// the first match wins.
std::string_view XmlReader::attribute(std::string_view local_name, bool* found) const {
  for (const Attribute& attribute : attributes_) {
    if (attribute.local.size() != local_name.size() ||
        !same_bytes(attribute.local.data(), local_name.data(), local_name.size()))
      continue;
    if (found) *found = true;
    return attribute.raw;
  }
  if (found) *found = false;
  return {};
}

}  // namespace quarnel::sheet
