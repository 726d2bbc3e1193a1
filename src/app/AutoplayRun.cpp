/*
 * Runs a built-in player through the mode the options name and keeps the JSON lines it returns.
 * When a data folder is named, Play locks it before opening its settings, and the mode gets those
 * settings with the options. Hashes then reduces the lines to one value.
 */
#include "app/AutoplayRun.h"

#include <cstdio>

#include "app/GameHost.h"
#include "content/GameModes.h"
#include "engine/StateHash.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderLock.h"
#include "platform/SqliteStoredSettings.h"

#ifndef WOODSHOP_ASSETS_DIR
#define WOODSHOP_ASSETS_DIR "assets"
#endif

namespace ws {

AutoplayRun AutoplayRun::Play(const AppOptions& o, const std::function<void(const nlohmann::ordered_json&)>& onLevel) {
  AutoplayRun run;
  const GameMode* mode = GameModes::Find(o.autoplay);
  if (!mode || !mode->autoplay) return run;
  // In the player's folder the game holds it and saves to its database, as a window's does.
  DataFolderLock lock;
  // Declared after the lock, so it is destroyed first and the database closes while the folder is
  // still held.
  std::unique_ptr<StoredSettings> settings;
  if (!o.dataDir.empty()) {
    if (!DataFolder::Ensure(o.dataDir)) return run;
    lock = DataFolderLock::Take(o.dataDir);
    if (lock.inUse()) {
      std::fprintf(stderr, "woodshop: %s\n", GameHost::FolderInUseLine(o.dataDir).c_str());
      run.refused = true;
      return run;
    }
    settings = SqliteStoredSettings::OpenOrUnsaved(o.dataDir + "/" + SqliteStoredSettings::kFileName);
  }
  run.lines = mode->autoplay({.assetsDir = WOODSHOP_ASSETS_DIR,
                              .targetPath = o.targetPath,
                              .levels = o.levels,
                              .seed = o.seed,
                              .dataDir = o.dataDir,
                              .settings = settings.get(),
                              .now = o.now,
                              .ads = o.ads,
                              .remoteConfigPath = o.remoteConfigPath,
                              .onLevel = onLevel});
  return run;
}

nlohmann::ordered_json AutoplayRun::Hashes() const {
  // Each line goes in as its compact text, in stored order; ordered_json keeps insertion order, so
  // reordering a line's fields changes the text hashed.
  StateHash h;
  for (const auto& line : lines) h.Add(line.dump());
  return {{"results", h.Hex()}};
}

}  // namespace ws
