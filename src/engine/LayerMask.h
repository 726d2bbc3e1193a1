#pragma once
// The 32 physics layers by name. Layer 0 is "Default"; the game names the rest
// at start-up with SetLayerName. A mask has bit n set for layer n.
#include <array>
#include <cassert>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ws {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  int value = 0;

  // The layer called `name`, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
      if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
  }
  // The name of `layer`; empty for an unnamed or out-of-range layer.
  static std::string_view LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
  }
  // Mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names)
      if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
  }
  // Names a layer (empty unnames it). Done once while the game sets up.
  static void SetLayerName(int layer, std::string_view name) {
    assert(layer >= 0 && layer < kLayerCount && "layer index out of range");
    if (layer < 0 || layer >= kLayerCount) return;
    Names()[static_cast<size_t>(layer)] = std::string(name);
  }
  // Back to only "Default" named (tests start from here).
  static void ResetLayerNames() {
    for (auto& n : Names()) n.clear();
    Names()[0] = "Default";
  }

 private:
  static std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
      std::array<std::string, kLayerCount> n{};
      n[0] = "Default";
      return n;
    }();
    return names;
  }
};

}  // namespace ws
