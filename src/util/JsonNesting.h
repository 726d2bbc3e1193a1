#pragma once
// A guard for JSON from outside: the library copies and prints nested values
// recursively, so text nested thousands deep would overflow the stack. Every
// file the game reads nests a few levels at most.
#include <string_view>

namespace ws {

// True when arrays and objects in `text` nest deeper than `limit`; brackets
// inside strings do not count. Looks at the bytes only, so it is safe on any text.
inline bool JsonNestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace ws
