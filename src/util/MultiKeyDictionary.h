#pragma once
// A dictionary of dictionaries: key1 -> (key2 -> value). Ordered maps, so walking it
// gives the same order on every run.
#include <cstddef>
#include <map>

namespace ws {

template <class TKey1, class TKey2, class TValue>
class MultiKeyDictionary {
 public:
  using Inner = std::map<TKey2, TValue>;

  // The inner dictionary of `key1`, created empty if there is none yet.
  Inner& operator[](const TKey1& key1) { return outer_[key1]; }

  // True when `key1` has an inner dictionary holding `key2`; creates nothing.
  bool ContainsKey(const TKey1& key1, const TKey2& key2) const {
    const auto it = outer_.find(key1);
    return it != outer_.end() && it->second.contains(key2);
  }

  // The inner dictionary of `key1`, or null; creates nothing.
  const Inner* Find(const TKey1& key1) const {
    const auto it = outer_.find(key1);
    return it == outer_.end() ? nullptr : &it->second;
  }

  // Number of first keys (inner dictionaries).
  size_t Count() const { return outer_.size(); }

  auto begin() const { return outer_.begin(); }
  auto end() const { return outer_.end(); }

 private:
  std::map<TKey1, Inner> outer_;
};

}  // namespace ws
