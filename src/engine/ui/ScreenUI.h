#pragma once
// The base of every screen and popup: its name, show and hide, whether it is
// showing, and what it adds to the state dump. A mixin, so that components
// with a base of their own (single instances, the advert overlay) can be
// screens too; the scene's ScreenRegistry finds them all.
#include <string>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace ws {

class ScreenUI {
 public:
  virtual ~ScreenUI() = default;

  // The object that holds the screen; its subtree is the screen's interface.
  virtual SceneObject& ScreenObject() const = 0;
  // The name the state dump and scripts know it by: its object's name.
  virtual std::string ScreenName() const { return ScreenObject().name; }
  // Shows or hides it at once (popups add their animations).
  virtual void Show() { ScreenObject().SetActive(true); }
  virtual void Hide() { ScreenObject().SetActive(false); }
  // On screen now: by default, while its object is active.
  virtual bool IsShowing() const { return ScreenObject().activeInHierarchy(); }
  // What a test needs to see of it, under its name in the dump's "screenState";
  // nothing by default.
  virtual void Dump(nlohmann::ordered_json& out) const {}
};

// A screen that is no more than its object being shown.
class ScreenView : public Component, public ScreenUI {
 public:
  SceneObject& ScreenObject() const override { return sceneObject(); }
};

}  // namespace ws
