#include "app/AutoplayRun.h"

#include "content/GameModes.h"
#include "engine/StateHash.h"

#ifndef WOODSHOP_ASSETS_DIR
#define WOODSHOP_ASSETS_DIR "assets"
#endif

namespace ws {

AutoplayRun AutoplayRun::Play(const AppOptions& o) {
  AutoplayRun run;
  if (const GameMode* mode = GameModes::Find(o.autoplay); mode && mode->autoplay)
    run.lines = mode->autoplay(
        {.assetsDir = WOODSHOP_ASSETS_DIR, .targetPath = o.targetPath, .levels = o.levels, .seed = o.seed, .onLevel = nullptr});
  return run;
}

nlohmann::ordered_json AutoplayRun::Hashes() const {
  StateHash h;
  for (const auto& line : lines) h.Add(line.dump());
  return {{"results", h.Hex()}};
}

}  // namespace ws
