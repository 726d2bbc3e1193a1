#include "engine/ui/ScreenRegistry.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenUI.h"

namespace ws {

namespace {

int DrawOrder(const ScreenUI& screen) {
  const Canvas* canvas = screen.ScreenObject().GetComponentInParent<Canvas>();
  if (!canvas) return 0;
  // A nested canvas draws with its own order only when it overrides sorting.
  while (canvas && !canvas->isRootCanvas() && !canvas->overrideSorting) {
    Transform* parent = canvas->transform().parent();
    canvas = parent ? parent->sceneObject().GetComponentInParent<Canvas>() : nullptr;
  }
  return canvas ? canvas->sortingOrder : 0;
}

SceneObject* FindIn(SceneObject& root, std::string_view name) {
  if (!root.activeInHierarchy()) return nullptr;
  if (root.name == name) return &root;
  for (Transform* child : root.transform().children())
    if (SceneObject* found = FindIn(child->sceneObject(), name)) return found;
  return nullptr;
}

}  // namespace

ScreenRegistry* ScreenRegistry::Active() {
  Scene* scene = Scene::Active();
  return scene ? &scene->System<ScreenRegistry>() : nullptr;
}

std::vector<ScreenUI*> ScreenRegistry::Showing() const {
  std::vector<ScreenUI*> out;
  // A screen whose object is on its way out (its level left this frame) is gone already.
  for (ScreenUI* s : scene_.FindObjectsOfType<ScreenUI>(true))
    if (!s->ScreenObject().IsDestroying() && s->IsShowing()) out.push_back(s);
  // Components come in the order they were made; a stable sort keeps it within a canvas.
  std::stable_sort(out.begin(), out.end(), [](ScreenUI* a, ScreenUI* b) { return DrawOrder(*a) < DrawOrder(*b); });
  return out;
}

std::vector<std::string> ScreenRegistry::ShowingNames() const {
  std::vector<std::string> names;
  for (ScreenUI* s : Showing()) names.push_back(s->ScreenName());
  return names;
}

SceneObject* ScreenRegistry::FindOnScreen(std::string_view name) const {
  const auto showing = Showing();
  for (auto it = showing.rbegin(); it != showing.rend(); ++it)
    if (SceneObject* found = FindIn((*it)->ScreenObject(), name)) return found;
  return nullptr;
}

nlohmann::ordered_json ScreenRegistry::DumpStates() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (ScreenUI* s : Showing()) {
    nlohmann::ordered_json state;
    s->Dump(state);
    if (!state.is_null()) out[s->ScreenName()] = std::move(state);
  }
  return out;
}

}  // namespace ws
