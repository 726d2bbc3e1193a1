#pragma once
// Stored settings that live only in memory: tests, the built-in players'
// runs, and the stand-in before a store is set up.
#include <map>

#include "engine/StoredSettings.h"

namespace ws {

class MemoryStoredSettings final : public StoredSettings {
 public:
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  // Copies the values into the "flushed" snapshot and counts the flush.
  void Save() override;

  // Number of Save() calls so far.
  int flushCount() const { return flushCount_; }
  // The values as of the last Save(): what a device would still hold after a kill.
  const std::map<std::string, StoredValue, std::less<>>& flushed() const { return flushed_; }
  // Every value now, flushed or not.
  const std::map<std::string, StoredValue, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, StoredValue, std::less<>> values_;
  std::map<std::string, StoredValue, std::less<>> flushed_;
  int flushCount_ = 0;
};

}  // namespace ws
