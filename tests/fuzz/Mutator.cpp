#include "Mutator.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/Random.h"

namespace ws::fuzz {
namespace {

size_t Pick(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Random::Next() % n); }
bool Chance(int percent) { return static_cast<int>(Random::Next() % 100) < percent; }

template <class T, size_t N>
const T& PickOf(const std::array<T, N>& a) {
  return a[Pick(N)];
}

// Bytes that mean something to a parser.
constexpr std::array<char, 22> kInterestingBytes = {'\0', '\xFF', '\x7F', '\x80', '"',  '\\', '{', '}', '[', ']', ',',
                                                    ':',  '\t',   '\n',   '\r',   '\xC0', '\xED', '-', '0', 'e', '.', ' '};

// Numbers at the edges of every integer and float width, and ones no double holds.
constexpr std::array<std::string_view, 28> kHostileNumbers = {
    "0", "-0", "-1", "1e400", "-1e400", "1e-400", "1e308", "-1e308", "3.4028236e38", "-3.4028236e38",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296", "9223372036854775807",
    "9223372036854775808", "-9223372036854775808", "-9223372036854775809", "18446744073709551615",
    "18446744073709551616", "123456789012345678901234567890", "0.1", "1.5", "1e-45", "NaN", "Infinity",
    "-0.0000000000000000000001"};

// Values of every JSON type, and text that is not quite JSON.
constexpr std::array<std::string_view, 16> kOtherValues = {
    "null", "true", "false", "[]", "{}", "\"\"", "[null]", "{\"\":null}", "\"x\"", "[[1,2]]", "[1,2,3]",
    "{\"x\":1,\"y\":2}", "nul", "tru", "\"\\u0000\"", "[1,]"};

// String contents that are hostile in some way.
constexpr std::array<std::string_view, 14> kHostileStrings = {
    "\\u0000", "\\ud800", "\\udfff\\ud800", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF\xFE",
    "../../../../etc/passwd", "a/b\\\\c", "%s%n%x{}{0}", "\\\"", "\xE2\x80\xAE", "  ", "id with spaces"};

struct Token {
  size_t begin, end;
  enum Kind { String, Number, Literal, Punct } kind;
};

// A forgiving tokenizer: it never fails, it just finds what looks like JSON tokens.
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
      j = std::min(j + 1, s.size());
      out.push_back({i, j, Token::String});
      i = j;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t j = i + 1;
      while (j < s.size() && (std::string_view("0123456789eE+-.").find(s[j]) != std::string_view::npos)) ++j;
      out.push_back({i, j, Token::Number});
      i = j;
    } else if (c >= 'a' && c <= 'z') {
      size_t j = i + 1;
      while (j < s.size() && s[j] >= 'a' && s[j] <= 'z') ++j;
      out.push_back({i, j, Token::Literal});
      i = j;
    } else if (std::string_view("{}[],:").find(c) != std::string_view::npos) {
      out.push_back({i, i + 1, Token::Punct});
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

const Token* PickToken(const std::vector<Token>& tokens, int kindMask) {
  // A few tries, then any token: cheap and good enough.
  for (int attempt = 0; attempt < 16 && !tokens.empty(); ++attempt) {
    const Token& t = tokens[Pick(tokens.size())];
    if (kindMask & (1 << t.kind)) return &t;
  }
  return tokens.empty() ? nullptr : &tokens[Pick(tokens.size())];
}

constexpr size_t kMaxSize = 3u << 20;

constexpr int kValueMask = (1 << Token::String) | (1 << Token::Number) | (1 << Token::Literal);

std::string DeepNesting() {
  static constexpr std::array<size_t, 4> depths = {33, 65, 600, 5000};
  const size_t depth = PickOf(depths);
  const bool arrays = Chance(50);
  std::string s;
  if (arrays) {
    s.append(depth, '[');
    s.append(depth, ']');
  } else {
    s.reserve(depth * 6);
    for (size_t k = 0; k < depth; ++k) s += "{\"a\":";
    s += "1";
    s.append(depth, '}');
  }
  return s;
}

std::string LongString() {
  // Mostly modest: the long ones cost much and find little more.
  static constexpr std::array<size_t, 4> lengths = {300, 300, 5000, 70000};
  std::string s = "\"";
  s.append(PickOf(lengths), static_cast<char>('a' + Pick(26)));
  s += '"';
  return s;
}

}  // namespace

Mutator::Mutator(std::vector<std::string> seeds, InputKind kind) : seeds_(std::move(seeds)), kind_(kind) {
  assert(!seeds_.empty());
}

const std::string& Mutator::AnySeed() const { return seeds_[Pick(seeds_.size())]; }

std::string Mutator::Next() {
  std::string s = AnySeed();
  const int count = 1 + static_cast<int>(Pick(4));
  for (int k = 0; k < count; ++k) MutateOnce(s);
  if (fixUp && Chance(80)) fixUp(s);
  // Past a few MiB every decoder is only slower, not more interesting.
  if (s.size() > kMaxSize) s.resize(kMaxSize);
  return s;
}

void Mutator::MutateOnce(std::string& s) {
  // Structure-aware mutations find the deep faults; byte damage finds the shallow ones.
  if (kind_ == InputKind::Json && Chance(70)) return MutateJson(s);
  if (kind_ == InputKind::Text && Chance(60)) return MutateText(s);
  MutateBytes(s);
}

void Mutator::MutateBytes(std::string& s) {
  switch (Pick(9)) {
    case 0:  // flip one bit
      if (!s.empty()) s[Pick(s.size())] ^= static_cast<char>(1u << Pick(8));
      break;
    case 1:  // set a byte to a meaningful value
      if (!s.empty()) s[Pick(s.size())] = PickOf(kInterestingBytes);
      break;
    case 2: {  // insert a few random bytes
      std::string bytes(1 + Pick(8), '\0');
      for (char& c : bytes) c = static_cast<char>(Random::Next());
      s.insert(Pick(s.size() + 1), bytes);
      break;
    }
    case 3: {  // delete a range
      if (s.empty()) break;
      const size_t at = Pick(s.size());
      s.erase(at, 1 + Pick(std::min<size_t>(s.size() - at, 64)));
      break;
    }
    case 4:  // truncate
      s.resize(Pick(s.size() + 1));
      break;
    case 5: {  // duplicate a range in place
      if (s.empty()) break;
      const size_t at = Pick(s.size());
      const std::string piece = s.substr(at, 1 + Pick(64));
      s.insert(Pick(s.size() + 1), piece);
      break;
    }
    case 6: {  // splice: our head, another seed's tail
      const std::string& other = AnySeed();
      s = s.substr(0, Pick(s.size() + 1)) + other.substr(Pick(other.size() + 1));
      break;
    }
    case 7: {  // insert a slice of another seed
      const std::string& other = AnySeed();
      if (other.empty()) break;
      const size_t at = Pick(other.size());
      s.insert(Pick(s.size() + 1), other.substr(at, 1 + Pick(256)));
      break;
    }
    default: {  // overwrite 4 bytes with an edge integer (sizes, lengths, counts)
      static constexpr std::array<uint32_t, 8> edges = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000, 0x2000, 0x2001};
      if (s.size() < 4) break;
      const uint32_t v = PickOf(edges);
      const size_t at = Pick(s.size() - 3);
      for (int b = 0; b < 4; ++b) s[at + b] = static_cast<char>(v >> (24 - 8 * b));
      break;
    }
  }
}

void Mutator::MutateJson(std::string& s) {
  const std::vector<Token> tokens = Tokenize(s);
  if (tokens.empty()) return MutateBytes(s);
  auto replace = [&](const Token& t, std::string_view with) { s.replace(t.begin, t.end - t.begin, with); };
  switch (Pick(9)) {
    case 0: {  // swap two tokens (the later one first, so offsets stay right)
      const Token a = tokens[Pick(tokens.size())], b = tokens[Pick(tokens.size())];
      if (a.begin == b.begin) break;
      const auto& [first, second] = a.begin < b.begin ? std::pair(a, b) : std::pair(b, a);
      const std::string textFirst = s.substr(first.begin, first.end - first.begin);
      const std::string textSecond = s.substr(second.begin, second.end - second.begin);
      s.replace(second.begin, second.end - second.begin, textFirst);
      s.replace(first.begin, first.end - first.begin, textSecond);
      break;
    }
    case 1:
    case 2: {  // a hostile number where a number was
      const Token* t = PickToken(tokens, 1 << Token::Number);
      replace(*t, PickOf(kHostileNumbers));
      break;
    }
    case 3: {  // a value of another type
      const Token* t = PickToken(tokens, kValueMask);
      replace(*t, PickOf(kOtherValues));
      break;
    }
    case 4: {  // deep nesting in place of a value
      const Token* t = PickToken(tokens, kValueMask);
      replace(*t, DeepNesting());
      break;
    }
    case 5: {  // a very long string
      const Token* t = PickToken(tokens, 1 << Token::String);
      replace(*t, LongString());
      break;
    }
    case 6: {  // hostile string content
      const Token* t = PickToken(tokens, 1 << Token::String);
      std::string text = "\"";
      text += PickOf(kHostileStrings);
      text += '"';
      replace(*t, text);
      break;
    }
    case 7: {  // drop a token
      const Token& t = tokens[Pick(tokens.size())];
      s.erase(t.begin, t.end - t.begin);
      break;
    }
    default: {  // repeat a token run: duplicate keys, doubled list entries
      const size_t a = Pick(tokens.size());
      const size_t b = std::min(tokens.size() - 1, a + Pick(12));
      const std::string run = s.substr(tokens[a].begin, tokens[b].end - tokens[a].begin);
      const int copies = Chance(10) && run.size() < 1000 ? 300 : 1 + static_cast<int>(Pick(3));
      std::string many;
      for (int k = 0; k < copies; ++k) many += run;
      s.insert(tokens[b].end, many);
      break;
    }
  }
}

void Mutator::MutateText(std::string& s) {
  static constexpr std::array<std::string_view, 12> pieces = {
      "\t", "\n", "\r\n", "\r", "\xEF\xBB\xBF", "\xC0\x80", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80",
      "\xE2\x82", "\t\t\t\t\t\t\t\t\t\t\t\t\t", "\0", "\xF0\x9F\x98\x80"};
  switch (Pick(5)) {
    case 0:
      s.insert(Pick(s.size() + 1), PickOf(pieces));
      break;
    case 1: {  // drop a tab or a line break
      for (int attempt = 0; attempt < 32 && !s.empty(); ++attempt) {
        const size_t at = Pick(s.size());
        if (s[at] == '\t' || s[at] == '\n') {
          s.erase(at, 1);
          break;
        }
      }
      break;
    }
    case 2: {  // duplicate a whole line
      const size_t at = s.rfind('\n', Pick(s.size() + 1));
      const size_t from = at == std::string::npos ? 0 : at + 1;
      const size_t to = s.find('\n', from);
      const std::string line = s.substr(from, to == std::string::npos ? std::string::npos : to - from + 1);
      s.insert(from, line);
      break;
    }
    case 3: {  // a very long cell
      static constexpr std::array<size_t, 2> lengths = {5000, 70000};
      s.insert(Pick(s.size() + 1), std::string(PickOf(lengths), 'x'));
      break;
    }
    default: {  // many empty lines
      s.insert(Pick(s.size() + 1), std::string(1 + Pick(3000), '\n'));
      break;
    }
  }
}

void RepairPngChecksums(std::string& png) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  auto be = [&](size_t at) {
    return (uint32_t{static_cast<uint8_t>(png[at])} << 24) | (uint32_t{static_cast<uint8_t>(png[at + 1])} << 16) |
           (uint32_t{static_cast<uint8_t>(png[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(png[at + 3])};
  };
  size_t pos = 8;
  while (png.size() >= pos + 12) {
    const uint32_t len = be(pos);
    if (len > png.size() - pos - 12) return;
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = pos + 4; i < pos + 8 + len; ++i) c = table[(c ^ static_cast<uint8_t>(png[i])) & 0xFF] ^ (c >> 8);
    c = ~c;
    const size_t at = pos + 8 + len;
    for (int b = 0; b < 4; ++b) png[at + b] = static_cast<char>(c >> (24 - 8 * b));
    pos = at + 4;
  }
}

}  // namespace ws::fuzz
