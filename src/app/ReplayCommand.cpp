#include "app/ReplayCommand.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/AutoplayRun.h"
#include "app/DataSnapshot.h"
#include "app/GameHost.h"
#include "app/RunHeader.h"
#include "app/RunRecording.h"
#include "app/RunReplayer.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderLock.h"
#include "platform/ScratchFolder.h"
#include "platform/WindowApp.h"

namespace ws {
namespace {

int Refuse(const std::string& why) {
  std::fprintf(stderr, "woodshop: %s\n", why.c_str());
  return 2;
}

// --dump-state: the replayed run's state at its end, as a played run prints it.
void DumpIfAsked(const AppOptions& o, GameHost& host) {
  if (o.dumpState) std::printf("%s\n", host.DumpState().dump().c_str());
}

#if defined(__EMSCRIPTEN__)
// The page is the run: one recorded frame an animation frame, each drawn, and
// each frame's hashes printed (the page's console) beside the check against
// the recording. What those frames need lives as long as the page.
struct PageReplay {
  PageReplay(RunRecording r, std::unique_ptr<ScratchFolder> s, const AppOptions& o)
      : recording(std::move(r)), scratch(std::move(s)), host(o), replayer(recording) {}
  RunRecording recording;
  std::unique_ptr<ScratchFolder> scratch;
  GameHost host;
  RunReplayer replayer;
};

int PlayInPage(RunRecording recording, std::unique_ptr<ScratchFolder> scratch, const AppOptions& o) {
  auto* page = new PageReplay(std::move(recording), std::move(scratch), o);
  page->replayer.PrintFrames();
  WindowOptions w{.width = o.windowWidth, .height = o.windowHeight};
  w.pageStep = [page, o, first = true]() mutable {
    // The canvas is the page's to size: a replay on another screen lays the game out otherwise.
    if (std::exchange(first, false) && (Screen::width != o.windowWidth || Screen::height != o.windowHeight))
      log::warn("replay: the page's canvas is {}x{} pixels, the recording's screen {}x{}; the state will differ",
                Screen::width, Screen::height, o.windowWidth, o.windowHeight);
    if (page->replayer.Step(page->host)) return true;
    page->host.Quit();
    page->replayer.Finish(&page->host.scene());
    DumpIfAsked(o, page->host);
    return false;
  };
  return RunWindowed(page->host, w);
}
#endif

}  // namespace

int ReplayCommand::Run(const AppOptions& given) {
  RunRecording recording;
  std::string error;
  if (!recording.Load(given.replayPath, error)) return Refuse(error);
  const bool autoplay = recording.header.value("kind", "") == "autoplay";
  // The user's folder is never played into: an empty one, or a temporary one
  // that goes on every way out.
  std::unique_ptr<ScratchFolder> scratch;
  DataFolderLock lock;
  std::string dir = given.dataDir;
  if (dir.empty()) {
    if (!(scratch = ScratchFolder::Create("replay"))) return Refuse("no temporary folder to replay in");
    dir = scratch->path();
  } else if (DataFolder::Ensure(dir) && (lock = DataFolderLock::Take(dir)).inUse()) {
    std::fprintf(stderr, "woodshop: %s\n", GameHost::FolderInUseLine(dir).c_str());
    return GameHost::kFolderInUseStatus;
  }
  AppOptions o = given;
  const auto data = recording.header.value("data", nlohmann::ordered_json());
  // A built-in player that had no folder gets a fresh one of its own again.
  const bool ownFolder = autoplay && data.is_null();
  if (!ownFolder && !DataSnapshot::Restore(data, dir, error)) return Refuse(given.replayPath + ": " + error);
  if (!RunHeader::ToOptions(recording.header, dir, o, error)) return Refuse(given.replayPath + ": " + error);
  if (ownFolder) o.dataDir.clear();

  int status = 0;
  if (autoplay) {
    RunReplayer replayer(recording);
    const AutoplayRun run = AutoplayRun::Play(o);
    status = replayer.Finish(nullptr, run.Hashes()) ? 0 : 1;
  } else {
#if defined(__EMSCRIPTEN__)
    if (!o.headless) return PlayInPage(std::move(recording), std::move(scratch), o);
#endif
    GameHost host(o);
    RunReplayer replayer(recording);
    if (o.headless) {
      Screen::SetSize(o.windowWidth, o.windowHeight);
      if (!host.Start()) return 1;
      replayer.Run(host);
      status = replayer.Finish(&host.scene()) ? 0 : 1;
      DumpIfAsked(o, host);
    } else {
      WindowOptions w;
      w.width = o.windowWidth;
      w.height = o.windowHeight;
      w.script = [&] {
        replayer.Run(host);
        const int finished = replayer.Finish(&host.scene()) ? 0 : 1;
        DumpIfAsked(o, host);
        return finished;
      };
      status = RunWindowed(host, w);
    }
  }
  return status;
}

}  // namespace ws
