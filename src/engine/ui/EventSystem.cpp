#include "engine/ui/EventSystem.h"

#include "engine/Scene.h"

namespace ws {

EventSystem* EventSystem::current() {
  Scene* scene = Scene::Active();
  return scene ? scene->FindObjectOfType<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int) const { return false; }

std::optional<Rect> EventSystem::ScreenRectOf(const SceneObject&) const { return std::nullopt; }

}  // namespace ws
