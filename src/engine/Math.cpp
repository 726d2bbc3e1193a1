/*
 * Turns a hex colour string into float channels, checking the length first and then each digit, so
 * one bad character discards the channels already read.
 */
#include "engine/Math.h"

#include <cstring>

namespace ws {

Color ColorFromHex(const char* hex) {
  if (hex == nullptr || hex[0] != '#') return {0, 0, 0, 1};
  const size_t n = std::strlen(hex + 1);
  if (n != 6 && n != 8) return {0, 0, 0, 1};
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  float out[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    const int hi = nibble(hex[1 + 2 * i]), lo = nibble(hex[2 + 2 * i]);
    if (hi < 0 || lo < 0) return {0, 0, 0, 1};
    // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {out[0], out[1], out[2], out[3]};
}

}  // namespace ws
