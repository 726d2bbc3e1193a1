#include "content/boardscenes/BoardLevelLoop.h"

#include "board/BoardLevelHandler.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace ws {

bool BoardLevelLoop::Begin() { return BuildLevel(); }

bool BoardLevelLoop::BuildLevel() {
  if (levels.empty() || !create) return false;
  const int n = static_cast<int>(levels.size());
  BoardLevelHandler* level =
      BoardLevelScene::Build(scene(), create, mode, levels[static_cast<size_t>(((levelIndex % n) + n) % n)], 300);
  if (!level) return false;
  level_ = level;
  Handle<BoardLevelLoop> self(this);
  level->OnNextLevel = [self] {
    if (self) self->leaving_ = true;
  };
  return true;
}

void BoardLevelLoop::Update() {
  BoardLevelHandler* level = level_.Get();
  if (level && level->AllStepsDone() && !leaving_) {
    lingered_ += Time::deltaTime;
    if (lingered_ >= kLingerSeconds) level->NextLevel();
  }
  if (!leaving_) return;
  leaving_ = false;
  lingered_ = 0;
  // Left between frames, rebuilt here: the level is never destroyed from inside its own button.
  if (level) {
    level->ClearLevel();
    scene().Destroy(level->sceneObject());
  }
  ++levelIndex;
  BuildLevel();
}

}  // namespace ws
