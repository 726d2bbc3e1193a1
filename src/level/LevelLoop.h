#pragma once
// Plays levels one after another: once a level is left (its OnNextLevel), it
// is cleared and destroyed between frames and the next one is built. What
// `--play` runs for a mode's whole levels; each mode says how a level is built.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "level/LevelHandler.h"

namespace ws {

class LevelLoop : public Component {
 public:
  // The level played now, counting from 0; a mode's list repeats.
  int levelIndex = 0;

  // Builds the first level; false when it cannot.
  bool Begin() { return BuildLevel(); }
  void Update() override;

 protected:
  // Level `index`, built and started; nullptr (logged) when it cannot be.
  virtual LevelHandler* Build(int index) = 0;
  // Each frame while the level plays, before a leave is taken.
  virtual void WhilePlaying(LevelHandler& level) {}
  // Leaves the level at the next frame.
  void Leave() { leaving_ = true; }

 private:
  bool BuildLevel();
  Handle<LevelHandler> level_;
  bool leaving_ = false;
};

}  // namespace ws
