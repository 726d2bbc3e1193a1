#pragma once
// Lifts a group of renderers onto a sorting layer and order.
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Renderer.h"

namespace ws {

class SetRendererOrder : public Component {
 public:
  std::vector<Handle<Renderer>> renderers;
  std::string layerName = "Default";
  int order = 0;
  bool applyOnStart = false;

  // Stores the order and applies it.
  void SetOrder(int ord) {
    order = ord;
    Apply();
  }
  // Gives every renderer the layer and order.
  void Apply() {
    const int id = SortingLayer::NameToID(layerName);
    for (auto& r : renderers)
      if (r) {
        r->sortingLayerID = id;
        r->sortingOrder = order;
      }
  }
  void Start() override {
    if (applyOnStart) Apply();
  }
};

}  // namespace ws
