#pragma once
// Which screens and popups of a scene are showing, bottom first: by the
// drawing order of their canvas, then in the order they were made. The state
// dump's "screens" and the scenario runner's presses read it, so nothing
// above the interface has to know a screen by name.
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Scene.h"

namespace ws {

class ScreenUI;

class ScreenRegistry : public SceneSystem {
 public:
  explicit ScreenRegistry(Scene& scene) : scene_(scene) {}

  // The registry of the active scene, or nullptr without one.
  static ScreenRegistry* Active();

  // Showing now, bottom first. The pointers are valid until the scene changes.
  std::vector<ScreenUI*> Showing() const;
  std::vector<std::string> ShowingNames() const;
  // The first active object named `name` inside a showing screen, the top
  // screen searched first; nullptr when none holds one.
  SceneObject* FindOnScreen(std::string_view name) const;
  // {"name": {...}} for every showing screen that adds something.
  nlohmann::ordered_json DumpStates() const;

 private:
  Scene& scene_;
};

}  // namespace ws
