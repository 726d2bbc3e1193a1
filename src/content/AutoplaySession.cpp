#include "content/AutoplaySession.h"

#include "content/GameScene.h"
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
  for (float t = 0; t < timeout; t += kDt) {
    if (done()) return true;
    Frame();
  }
  return done();
}

}  // namespace ws
