#pragma once
// List helpers shared across the game: add-if-absent, random pick, shuffle, arg-max/min.
// All random choices come from the shared engine generator so a seed replays a run.
#include <cassert>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace ws {

class CollectionUtility {
 public:
  // Maps an element to the key it is ranked by.
  template <class TKey, class T>
  using Get = std::function<TKey(const T&)>;

  // Appends `element` unless an equal one is already there; true if it appended.
  template <class T>
  static bool AddUnique(std::vector<T>& list, const T& element) {
    for (const T& e : list)
      if (e == element) return false;
    list.push_back(element);
    return true;
  }

  // A uniformly drawn element; the list must not be empty.
  template <class T>
  static const T& GetRandom(const std::vector<T>& list) {
    assert(!list.empty() && "GetRandom on an empty list");
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
  }

  // Permutes in place. Each position swaps with one strictly before it, so the result is
  // always a single cycle through every position (two elements always come out swapped).
  template <class T>
  static void Shuffle(std::span<T> items) {
    const int n = static_cast<int>(items.size());
    if (n < 2) return;
    for (int i = n - 1; i >= 1; --i) {
      const int k = Random::Range(0, i);
      using std::swap;
      swap(items[static_cast<size_t>(k)], items[static_cast<size_t>(i)]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(std::span<T>(list));
  }

  // The element with the greatest `get` key; the earliest wins ties. Must not be empty.
  template <class T, class F>
  static const T& GetTheMax(const std::vector<T>& list, F&& get) {
    return Best(list, get, [](const auto& a, const auto& b) { return b < a; });
  }

  // The element with the least `get` key; the earliest wins ties. Must not be empty.
  template <class T, class F>
  static const T& GetTheMin(const std::vector<T>& list, F&& get) {
    return Best(list, get, [](const auto& a, const auto& b) { return a < b; });
  }

 private:
  template <class T, class F, class Better>
  static const T& Best(const std::vector<T>& list, F& get, Better better) {
    assert(!list.empty() && "GetTheMax/GetTheMin on an empty list");
    size_t best = 0;
    auto bestKey = std::invoke(get, list[0]);
    for (size_t i = 1; i < list.size(); ++i) {
      auto key = std::invoke(get, list[i]);
      if (better(key, bestKey)) {
        best = i;
        bestKey = std::move(key);
      }
    }
    return list[best];
  }
};

}  // namespace ws
