/*
 * Wraps the level index into the list and moves on once a finished level has lingered.
 */
#include "content/boardscenes/BoardLevelLoop.h"

#include "board/BoardLevelHandler.h"
#include "engine/Time.h"

namespace ws {

LevelHandler* BoardLevelLoop::Build(int index) {
  if (levels.empty() || !create) return nullptr;
  const int n = static_cast<int>(levels.size());
  lingered_ = 0;
  // The double modulo keeps negative indices in range: with five levels, -1 gives -1, then 4, the
  // last level.
  return BoardLevelScene::Build(scene(), create, mode, levels[static_cast<size_t>(((index % n) + n) % n)], 300);
}

void BoardLevelLoop::WhilePlaying(LevelHandler& level) {
  auto* board = dynamic_cast<BoardLevelHandler*>(&level);
  if (!board || !board->AllStepsDone()) return;
  lingered_ += Time::deltaTime;
  if (lingered_ >= kLingerSeconds) board->NextLevel();
}

}  // namespace ws
