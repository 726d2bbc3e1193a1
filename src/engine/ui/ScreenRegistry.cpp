/*
 * Answers which screens are showing and what can be read on them, searching the scene afresh on
 * each call. Showing finds the screens and sorts them bottom first; the name list, the object
 * search and both dumps build on it. The text dump then walks the sorted canvases and files each
 * text under the innermost showing screen around it, or else under the canvas's name.
 */
#include "engine/ui/ScreenRegistry.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITree.h"

namespace ws {

namespace {

int DrawOrder(const ScreenUI& screen) {
  const Canvas* canvas = screen.ScreenObject().GetComponentInParent<Canvas>();
  if (!canvas) return 0;
  // A nested canvas draws with its own order only when it overrides sorting.
  while (canvas && !canvas->isRootCanvas() && !canvas->overrideSorting) {
    // The search resumes above this canvas, so a nested one that does not override sorting takes
    // the order of the canvas around it.
    Transform* parent = canvas->transform().parent();
    canvas = parent ? parent->sceneObject().GetComponentInParent<Canvas>() : nullptr;
  }
  return canvas ? canvas->sortingOrder : 0;
}

// Depth first, an object before its children; an inactive object closes off its whole branch.
SceneObject* FindIn(SceneObject& root, std::string_view name) {
  if (!root.activeInHierarchy()) return nullptr;
  if (root.name == name) return &root;
  for (Transform* child : root.transform().children())
    if (SceneObject* found = FindIn(child->sceneObject(), name)) return found;
  return nullptr;
}

// The name a test reads a text by: a caption is its parent's.
const std::string& TextName(const SceneObject& o) {
  const Transform* parent = o.transform().parent();
  return o.name == "Label" && parent ? parent->sceneObject().name : o.name;
}

// Holds references only, so the screen list and the output must outlive the walk.
struct TextWalk {
  const std::vector<std::pair<const SceneObject*, std::string>>& screens;
  nlohmann::ordered_json& out;

  const std::string* ScreenAt(const SceneObject& o) const {
    for (const auto& [object, name] : screens)
      if (object == &o) return &name;
    return nullptr;
  }
  void Walk(const SceneObject& o, const std::string& owner) {
    // The walk stops at an inactive object, so below the starting object the object's own flag is
    // enough.
    if (!o.activeSelf() || o.IsDestroying()) return;
    const std::string* screen = ScreenAt(o);
    const std::string& here = screen ? *screen : owner;
    for (const auto& comp : o.components()) {
      const auto* t = dynamic_cast<const Text*>(comp.get());
      if (!t || !t->enabled() || t->IsDestroying() || t->text.empty()) continue;
      // The two alphas multiply, so either one at 0 leaves the text out.
      if (t->color.a * CanvasGroup::Of(o).alpha <= 0) continue;
      // The json library makes the missing object and array on first use.
      out[here][TextName(o)].push_back(t->text);
    }
    // Separate layers are not entered here; DumpTexts starts a walk for each sorted canvas, and
    // entering them twice would list their texts twice.
    for (const Transform* child : o.transform().children())
      if (!uitree::IsSeparateLayer(child->sceneObject())) Walk(child->sceneObject(), here);
  }
};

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
  // Showing is bottom first, so going backwards lets the topmost screen win when several hold the
  // name.
  for (auto it = showing.rbegin(); it != showing.rend(); ++it)
    if (SceneObject* found = FindIn((*it)->ScreenObject(), name)) return found;
  return nullptr;
}

nlohmann::ordered_json ScreenRegistry::DumpStates() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (ScreenUI* s : Showing()) {
    nlohmann::ordered_json state;
    s->Dump(state);
    // A screen that wrote nothing leaves the value null and gets no entry.
    if (!state.is_null()) out[s->ScreenName()] = std::move(state);
  }
  return out;
}

nlohmann::ordered_json ScreenRegistry::DumpTexts() const {
  std::vector<std::pair<const SceneObject*, std::string>> screens;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const ScreenUI* s : Showing()) {
    screens.emplace_back(&s->ScreenObject(), s->ScreenName());
    // The empty entries go in before any text because ordered_json keeps the order of insertion:
    // screens come first, bottom up, and canvases outside them follow.
    out[s->ScreenName()] = nlohmann::ordered_json::object();
  }
  TextWalk walk{screens, out};
  std::vector<Canvas*> layers;
  uitree::SortedCanvases(scene_, layers);
  for (const Canvas* layer : layers) {
    // A layer inside a screen belongs to it; any other goes by its canvas.
    const std::string* owner = nullptr;
    // Climbs from the layer's own object, so the first screen met is the innermost.
    for (const Transform* t = &layer->transform(); t && !owner; t = t->parent()) owner = walk.ScreenAt(t->sceneObject());
    walk.Walk(layer->sceneObject(), owner ? *owner : layer->sceneObject().name);
  }
  return out;
}

}  // namespace ws
