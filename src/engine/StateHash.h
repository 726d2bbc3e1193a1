#pragma once
// A 64-bit hash fed piece by piece (XXH3): the fingerprint of a run's state
// that recordings and their replays compare. Fed whole buffers (a texture's
// texels, a profile's points) it runs at memory speed. Not for security.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <nlohmann/json_fwd.hpp>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>
#if defined(__x86_64__)
// The same hashes, with the widest vector unit the machine has, picked at run time.
#include <xxh_x86dispatch.h>
#endif

namespace ws {

class StateHash {
 public:
  StateHash() { XXH3_64bits_reset(&state_); }

  void Add(std::span<const unsigned char> bytes) { XXH3_64bits_update(&state_, bytes.data(), bytes.size()); }
  void Add(std::string_view text) {
    XXH3_64bits_update(&state_, text.data(), text.size());
    AddValue(static_cast<unsigned char>(0));  // ends the piece, so "ab"+"c" differs from "a"+"bc"
  }
  // The bytes of a plain value (an int, a float, a struct without padding).
  template <class T>
  void AddValue(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    XXH3_64bits_update(&state_, &v, sizeof(T));
  }
  // The bytes of a run of plain values, with their count.
  template <class T>
  void AddValues(std::span<const T> values) {
    static_assert(std::is_trivially_copyable_v<T>);
    AddValue(static_cast<uint64_t>(values.size()));
    XXH3_64bits_update(&state_, values.data(), values.size_bytes());
  }
  // A JSON tree as it stands: numbers as their bytes, keys and texts whole, no text written.
  void AddJson(const nlohmann::ordered_json& json);
  uint64_t value() const { return XXH3_64bits_digest(&state_); }
  // 16 lower-case hex digits.
  std::string Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    const uint64_t v = value();
    std::string out(16, '0');
    for (int i = 0; i < 16; ++i) out[static_cast<size_t>(15 - i)] = kDigits[(v >> (4 * i)) & 0xf];
    return out;
  }

 private:
  XXH3_state_t state_;
};

}  // namespace ws
