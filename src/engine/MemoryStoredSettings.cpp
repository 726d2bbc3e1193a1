/*
 * Keeps settings in one map whose entries each hold a single typed value, and copies that map
 * aside on each save. Setters replace both the value and its type, while getters answer only when
 * the stored type is the one asked for. Writes and deletions reach the saved copy at the next
 * Save().
 */
#include "engine/MemoryStoredSettings.h"

namespace ws {
namespace {
template <class T, class Map>
const T* Find(const Map& values, std::string_view key) {
  // The map's std::less<> compares a string_view directly, so a lookup builds no temporary string.
  auto it = values.find(key);
  // get_if gives null on a type mismatch, so an int read through GetFloat yields the caller's
  // default.
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

template <class Map>
void Put(Map& values, std::string_view key, StoredValue value) {
  auto it = values.find(key);
  if (it == values.end())
    values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}
}  // namespace

bool MemoryStoredSettings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStoredSettings::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

int32_t MemoryStoredSettings::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto* v = Find<int32_t>(values_, key);
  return v ? *v : defaultValue;
}

float MemoryStoredSettings::GetFloat(std::string_view key, float defaultValue) const {
  const auto* v = Find<float>(values_, key);
  return v ? *v : defaultValue;
}

std::string MemoryStoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* v = Find<std::string>(values_, key);
  return v ? *v : std::string(defaultValue);
}

void MemoryStoredSettings::SetInt(std::string_view key, int32_t value) { Put(values_, key, value); }
void MemoryStoredSettings::SetFloat(std::string_view key, float value) { Put(values_, key, value); }
void MemoryStoredSettings::SetString(std::string_view key, std::string_view value) {
  Put(values_, key, std::string(value));
}

void MemoryStoredSettings::Save() {
  flushed_ = values_;
  ++flushCount_;
}

}  // namespace ws
