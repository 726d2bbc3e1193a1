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
  // What the player can read: {"owner": {"object": ["text", ...]}}. The
  // owner is the innermost showing screen holding the text (every showing
  // screen is listed, bottom first), else the text's canvas, after them. A
  // text goes by its object's name, a caption object named "Label" by its
  // parent's (a button's or a field's); the texts of one name come in
  // hierarchy order. Listed: active, enabled, not empty, not transparent.
  nlohmann::ordered_json DumpTexts() const;

 private:
  Scene& scene_;
};

}  // namespace ws
