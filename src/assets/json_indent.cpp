#include "json_indent.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "utf8_text.h"

namespace quarnel {
namespace {

constexpr std::string_view kNotCompactJson = "the text is not compact JSON";
constexpr std::string_view kTooDeep = "the JSON text nests deeper than 1000 levels";
static_assert(kMaxJsonIndentDepth == 1000, "the refusal names the limit");

// A line break and the deepest indentation; a line takes its first 1 + 2 × depth bytes.
constexpr std::array<char, 1 + 2 * kMaxJsonIndentDepth> kLineStart = [] {
  std::array<char, 1 + 2 * kMaxJsonIndentDepth> line{};
  line.fill(' ');
  line[0] = '\n';
  return line;
}();

// The bytes that end a plain run inside a string: its quote, an escape, and
// the control characters JSON never allows there.
constexpr std::array<bool, 256> kStringStop = [] {
  std::array<bool, 256> stop{};
  for (int c = 0; c < 0x20; ++c) stop[c] = true;
  stop['"'] = stop['\\'] = true;
  return stop;
}();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One pass that checks the grammar while it writes: a token is copied only
// once it is known to be whole. The output goes out in pieces through a
// small buffer, so a project's megabytes are never held twice.
class Indenter {
 public:
  Indenter(std::string_view in, const JsonPieceSink& sink) : in_(in), sink_(sink), buffer_(kPieceBytes, '\0') {}

  // Nothing when the text was one compact value and the sink took all of it;
  // else why not (empty: the sink took no more).
  std::optional<std::string_view> run() {
    for (;;) {
      if (stopped_) return std::string_view();
      const Step step = begin_value();
      if (step == Step::failed) return failure_;
      if (step == Step::opened) continue;
      const Step next = after_value();
      if (next == Step::failed) return failure_;
      if (next == Step::finished) {
        flush();
        if (stopped_) return std::string_view();
        return std::nullopt;
      }
    }
  }

 private:
  enum class Step { failed, opened, written, finished };
  static constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

  Step fail(std::string_view why = kNotCompactJson) {
    failure_ = why;
    return Step::failed;
  }
  bool refuse() {
    failure_ = kNotCompactJson;
    return false;
  }

  void flush() {
    if (used_ > 0 && !stopped_) stopped_ = !sink_(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }
  void put(std::string_view bytes) {
    if (bytes.size() > buffer_.size() - used_) {
      flush();
      // A string longer than the buffer goes on as it is.
      if (bytes.size() > buffer_.size()) {
        if (!stopped_) stopped_ = !sink_(bytes);
        return;
      }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void put(char c) {
    if (used_ == buffer_.size()) flush();
    buffer_[used_++] = c;
  }
  void new_line() { put(std::string_view(kLineStart.data(), 1 + 2 * open_.size())); }

  // A whole value at `i_`, or the opening of a non-empty object or array.
  Step begin_value() {
    if (i_ == in_.size()) return fail();
    const char c = in_[i_];
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      if (i_ + 1 < in_.size() && in_[i_ + 1] == close) {
        put(in_.substr(i_, 2));
        i_ += 2;
        return Step::written;
      }
      if (open_.size() == kMaxJsonIndentDepth) return fail(kTooDeep);
      open_.push_back(c);
      put(c);
      ++i_;
      new_line();
      return c == '{' && !key() ? Step::failed : Step::opened;
    }
    if (c == '"') return string() ? Step::written : Step::failed;
    return scalar() ? Step::written : Step::failed;
  }

  // After a value: the next element (and key), or the ends of the containers it closes.
  Step after_value() {
    for (;;) {
      if (open_.empty()) return i_ == in_.size() ? Step::finished : fail();
      if (i_ == in_.size()) return fail();
      const char c = in_[i_];
      const bool in_object = open_.back() == '{';
      if (c == ',') {
        ++i_;
        put(',');
        new_line();
        return in_object && !key() ? Step::failed : Step::opened;
      }
      if (c != (in_object ? '}' : ']')) return fail();
      ++i_;
      open_.pop_back();
      new_line();
      put(c);
    }
  }

  bool key() {
    if (i_ == in_.size() || in_[i_] != '"' || !string()) return refuse();
    if (i_ == in_.size() || in_[i_] != ':') return refuse();
    ++i_;
    put(": ");
    return true;
  }

  // Where the plain bytes of a string that start at `j` end, eight bytes at a time.
  std::size_t plain_run_end(std::size_t j) const {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::size_t n = in_.size();
    while (n - j >= 8) {
      std::uint64_t word;
      std::memcpy(&word, in_.data() + j, 8);
      const std::uint64_t quote = word ^ (kOnes * '"');
      const std::uint64_t backslash = word ^ (kOnes * '\\');
      // The high bit of each byte that is zero (the quote or the backslash) or
      // below 0x20; bytes of 0x80 and up never count. A borrow can flag only
      // bytes of more weight than the first stop: on a little-endian machine
      // the lowest flag is the first stop; elsewhere the bytes say.
      const std::uint64_t stops = ((quote - kOnes) | (backslash - kOnes) | (word - kOnes * 0x20)) & ~word & kHigh;
      if (stops) {
        if constexpr (std::endian::native == std::endian::little) {
          return j + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
        }
        break;
      }
      j += 8;
    }
    while (j < n && !kStringStop[static_cast<unsigned char>(in_[j])]) ++j;
    return j;
  }

  // A string copied as it is, once its escapes are known to be JSON's.
  bool string() {
    const std::size_t start = i_;
    std::size_t j = i_ + 1;
    const std::size_t n = in_.size();
    for (;;) {
      j = plain_run_end(j);
      if (j == n) return refuse();
      if (in_[j] == '"') break;
      if (in_[j] != '\\' || j + 1 == n) return refuse();  // a control character, or a cut escape
      const char e = in_[j + 1];
      if (e == 'u') {
        if (j + 6 > n || !is_hex(in_[j + 2]) || !is_hex(in_[j + 3]) || !is_hex(in_[j + 4]) || !is_hex(in_[j + 5])) {
          return refuse();
        }
        j += 6;
      } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
        j += 2;
      } else {
        return refuse();
      }
    }
    i_ = j + 1;
    put(in_.substr(start, i_ - start));
    return true;
  }

  // A number or true, false, null, as JSON spells them.
  bool scalar() {
    const std::size_t start = i_;
    const char c = in_[i_];
    if (c == 't' || c == 'f' || c == 'n') {
      const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
      if (in_.substr(i_, word.size()) != word) return refuse();
      i_ += word.size();
      put(word);
      return true;
    }
    const std::size_t n = in_.size();
    auto digits = [&] {
      const std::size_t from = i_;
      while (i_ < n && is_digit(in_[i_])) ++i_;
      return i_ > from;
    };
    if (i_ < n && in_[i_] == '-') ++i_;
    if (i_ < n && in_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return refuse();
    }
    if (i_ < n && in_[i_] == '.') {
      ++i_;
      if (!digits()) return refuse();
    }
    if (i_ < n && (in_[i_] == 'e' || in_[i_] == 'E')) {
      ++i_;
      if (i_ < n && (in_[i_] == '+' || in_[i_] == '-')) ++i_;
      if (!digits()) return refuse();
    }
    put(in_.substr(start, i_ - start));
    return true;
  }

  std::string_view in_;
  std::size_t i_ = 0;
  const JsonPieceSink& sink_;
  std::string buffer_;
  std::size_t used_ = 0;
  // The sink took no more.
  bool stopped_ = false;
  // The open objects and arrays, innermost last: '{' or '['.
  std::string open_;
  std::string_view failure_;
};

}  // namespace

Status indent_json(std::string_view compact, const JsonPieceSink& put) {
  // Outside strings the grammar admits ASCII only; inside, bytes are copied as they are.
  if (!is_utf8(compact)) return failure(std::string(kNotCompactJson));
  const auto why = Indenter(compact, put).run();
  if (why) return failure(std::string(*why));
  return success();
}

}  // namespace quarnel
