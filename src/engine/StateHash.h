#pragma once
// A 64-bit FNV-1a hash fed piece by piece: the fingerprint of a run's state
// that recordings and their replays compare. Not for security.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace ws {

class StateHash {
 public:
  void Add(std::span<const unsigned char> bytes) {
    for (unsigned char b : bytes) value_ = (value_ ^ b) * kPrime;
  }
  void Add(std::string_view text) {
    Add(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    AddValue(static_cast<unsigned char>(0));  // ends the piece, so "ab"+"c" differs from "a"+"bc"
  }
  // The bytes of a plain value (an int, a float, a struct without padding).
  template <class T>
  void AddValue(const T& v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    Add(std::span<const unsigned char>(b, sizeof(T)));
  }
  uint64_t value() const { return value_; }
  // 16 lower-case hex digits.
  std::string Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 0; i < 16; ++i) out[static_cast<size_t>(15 - i)] = kDigits[(value_ >> (4 * i)) & 0xf];
    return out;
  }

 private:
  static constexpr uint64_t kPrime = 0x100000001b3ULL;
  uint64_t value_ = 0xcbf29ce484222325ULL;
};

}  // namespace ws
