#include "level/LevelLoop.h"

#include "engine/Scene.h"

namespace ws {

bool LevelLoop::BuildLevel() {
  LevelHandler* level = Build(levelIndex);
  if (!level) return false;
  level_ = level;
  Handle<LevelLoop> self(this);
  level->OnNextLevel = [self] {
    if (self) self->Leave();
  };
  return true;
}

void LevelLoop::Update() {
  if (LevelHandler* level = level_.Get(); level && !leaving_) WhilePlaying(*level);
  if (!leaving_) return;
  leaving_ = false;
  // Left between frames, rebuilt here: the level is never destroyed from inside its own button.
  if (LevelHandler* level = level_.Get()) {
    level->ClearLevel();
    scene().Destroy(level->sceneObject());  // its screens with it
  }
  ++levelIndex;
  BuildLevel();
}

}  // namespace ws
