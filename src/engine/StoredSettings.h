#pragma once
// The device's key-value store for small settings and the player record:
// text, 32-bit integer and float values under string keys. Set() changes the
// value at once for every reader; only Save() makes the changes durable.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace ws {

// One stored value; the alternative is the kind it was stored as.
using StoredValue = std::variant<int32_t, float, std::string>;

class StoredSettings {
 public:
  virtual ~StoredSettings() = default;

  // True when a value of any kind is stored under `key`.
  virtual bool HasKey(std::string_view key) const = 0;
  // Removes the value under `key` (durable after the next Save()).
  virtual void DeleteKey(std::string_view key) = 0;

  // The value under `key`, or `defaultValue` when absent or stored as another kind.
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

  // Stores a value, replacing whatever kind was there.
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // Writes every change since the last Save() to the device, all or nothing.
  virtual void Save() = 0;

  // The process-wide store the game reads from everywhere. The app sets it at
  // start; until then (or after SetCurrent(nullptr)) an in-memory store that
  // keeps nothing across runs stands in, so a missing setup never crashes.
  static StoredSettings& Current();
  // `settings` must outlive its use as the current store; nullptr restores the stand-in.
  static void SetCurrent(StoredSettings* settings);
};

}  // namespace ws
