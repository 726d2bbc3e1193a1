/*
 * Runs the game headless at a fixed step. The constructor points process-wide state (seed, screen
 * size, settings, clock) at this session and then builds the scene; Frame() advances it, and the
 * destructor takes the scene down and clears the settings and clock. PlayBoardLevels() sits on
 * top, putting one level after another through the same scene. Because that state is shared by the
 * whole process, sessions must follow one another and not overlap.
 */
#include "content/AutoplaySession.h"

#include "board/BoardLevelHandler.h"
#include "content/GameScene.h"
#include "engine/Log.h"
#include "engine/FrameDriver.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "platform/ScratchFolder.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"

namespace ws {

AutoplaySession::AutoplaySession(const AutoplaySetup& o, bool launch)
    : folder_(o.dataDir.empty() ? ScratchFolder::Create("autoplay") : nullptr),
      dataDir_(folder_ ? folder_->path() : o.dataDir),
      clock_(o.now.value_or(ManualClock().Now())) {
  // Leaves scene_ null, which ready() reports; Frame() and scene() dereference it, so callers
  // check ready() first.
  if (dataDir_.empty()) return;
  ProcessState::Reset(o.seed.value_or(1));
  Screen::SetSize(540, 1170);
  StoredSettings::SetCurrent(o.settings ? o.settings : &memory_);
  UserData::SetClock(&clock_);
  scene_ = std::make_unique<Scene>(clock_);
  GameScene::Build(*scene_, {.dataDir = dataDir_,
                             .assetsDir = o.assetsDir,
                             .remoteConfigPath = o.remoteConfigPath,
                             .analyticsUnavailable = false,
                             .adsMode = o.ads,
                             .headless = true,
                             .launch = launch,
                             .appVersion = "autoplay"});
}

AutoplaySession::~AutoplaySession() {
  // The quit is sent while the scene, clock and settings are all still in place. The scene goes
  // next, and only then are the pointers into this object's members cleared.
  if (scene_) scene_->SendApplicationQuit();
  scene_.reset();
  UserData::SetClock(nullptr);
  StoredSettings::SetCurrent(nullptr);
}

void AutoplaySession::Frame() {
  FrameDriver::Step(*scene_, &clock_, kDt);
  ++frames_;
  // Summed, not frames times kDt: the woodturning player's seconds have always been this sum.
  seconds_ += kDt;
}

bool AutoplaySession::Until(const std::function<bool()>& done, float timeout) {
  // The condition is tested before each frame, so one that already holds costs no frame, and the
  // last frame's result is tested after the loop.
  for (float t = 0; t < timeout; t += kDt) {
    if (done()) return true;
    Frame();
  }
  return done();
}

std::vector<nlohmann::ordered_json> AutoplaySession::PlayBoardLevels(const AutoplaySetup& setup,
                                                                     const std::string& mode,
                                                                     BoardLevelScene::Create create,
                                                                     const PlayBoardLevel& play) {
  std::vector<nlohmann::ordered_json> lines;
  const auto levels = BoardLevelScene::Levels(setup.assetsDir, mode, setup.targetPath);
  if (levels.empty()) {
    log::error("{} player: no level to play", mode);
    return lines;
  }
  AutoplaySession s(setup, false);
  if (!s.ready()) return lines;
  for (int n = 1; n <= setup.levels; ++n) {
    // The list wraps round: with 3 levels, n = 4 gives index (4 - 1) % 3 = 0, the first again. The
    // empty list was turned away above, so the divisor is not zero.
    const auto& level = levels[static_cast<size_t>((n - 1) % static_cast<int>(levels.size()))];
    BoardLevelHandler* built = BoardLevelScene::Build(s.scene(), create, mode, level, 300);
    if (!built) {
      log::error("{} player: level {} ({}) could not be built", mode, n, level->id);
      break;
    }
    Handle<BoardLevelHandler> handler(built);
    const int startFrame = s.frames();
    std::optional<nlohmann::ordered_json> played = play(s, *handler);
    if (!played) break;
    nlohmann::ordered_json line{{"level", n}, {"id", level->id}, {"frames", s.frames() - startFrame}};
    // A figure from the player named level, id or frames would replace the value set above.
    line.update(*played);
    if (handler) {
      handler->ClearLevel();
      s.scene().Destroy(handler->sceneObject());
    }
    s.Frame();
    lines.push_back(std::move(line));
    // As each level ends, so a run cut short still shows the levels it finished.
    if (setup.onLevel) setup.onLevel(lines.back());
  }
  return lines;
}

}  // namespace ws
