// The CPU frame of every step of the game, in one place: the step built as the
// game builds it (the mode table, or the launch for the menu), played with
// touches as a player plays it, and each frame timed from the finger's move to
// the draw submission (the scene step, the draw list of every camera, the
// interface's triangles); the software GPU is not measured. Each reports its
// mean frame and its longest as shares of the 16.7 ms of a 60 fps frame, the
// longest also in this thread's CPU time (what the frame cost, whatever else
// ran on the machine) and which frame it was.
//
// A step is one entry of kSteps: how its scene is made, what a finger does in
// frame i, and how many frames it settles first. A new mode adds its entry. The frames it
// settles are paced at 60 fps, as on a display. The board modes' later steps are reached
// as their built-in players reach them, through the steps before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "content/GameModes.h"
#include "content/GameScene.h"
#include "content/WoodCarveAutoPlayer.h"
#include "content/art/ItemArt.h"
#include "content/carve/WoodCarveCleanPlayer.h"
#include "content/finishing/FinishingPlayLevel.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/ScreenRegistry.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderer.h"
#include "level/LevelHandler.h"
#include "platform/RenderList.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "support/AllocationCounter.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveLevelHandler.h"
#include "woodlaser/WoodLaserCutStep.h"
#include "woodlaser/WoodLaserSprayStep.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningLevelHandler.h"
#include "woodturning/WoodturningPatternPaintStep.h"

#ifndef WOODSHOP_ASSETS_DIR
#define WOODSHOP_ASSETS_DIR "assets"
#endif

namespace ws {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kBudgetSeconds = 1.0 / 60.0;
constexpr float kW = 540, kH = 1170;

// One run of the game without a window, as GameHost starts it, with window-size pictures.
struct GameRun {
  ManualClock clock;
  MemoryStoredSettings settings;
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("ws_bench_steps_" + std::to_string(::getpid()));
  std::unique_ptr<Scene> scene;
  LevelHandler* level = nullptr;
  // The screen points a step's finger goes between, where its opening works them out.
  Vector2 strokeFrom{0}, strokeTo{0};

  explicit GameRun(bool launch) {
    spdlog::set_level(spdlog::level::off);
    std::filesystem::create_directories(dataDir);
    ProcessState::Reset();
    StoredSettings::SetCurrent(&settings);
    UserData::SetClock(&clock);
    Screen::SetSize(static_cast<int>(kW), static_cast<int>(kH));
    scene = std::make_unique<Scene>(clock);
    GameScene::Build(*scene, {.dataDir = dataDir.string(), .assetsDir = WOODSHOP_ASSETS_DIR, .launch = launch});
  }
  ~GameRun() {
    Input::Reset();
    scene.reset();
    ProcessState::Reset();
    StoredSettings::SetCurrent(nullptr);
    std::filesystem::remove_all(dataDir);
  }
  bool Open(const char* mode) {
    const GameMode* m = GameModes::Find(mode);
    if (!m) return false;
    if (!m->build(*scene, {.assetsDir = WOODSHOP_ASSETS_DIR, .dataDir = dataDir.string()})) return false;
    level = scene->FindObjectOfType<LevelHandler>();
    return level != nullptr || std::string(mode) == "gallery";
  }
  void Step() { FrameDriver::Step(*scene, &clock, kDt); }
};

// A finger put down low in the middle, then sweeping to and fro across the screen at
// height `y` (fraction from the bottom), `period` frames for a round trip: the tool
// follows the finger's travel, so the first move carries it up to the piece.
void Sweep(long frame, float y, long period, float from = 0.15f, float to = 0.85f) {
  if (frame == 0) {
    Input::FingerDown(0, {0.5f * kW, 0.3f * kH});
    return;
  }
  const float t = static_cast<float>(frame % period) / static_cast<float>(period);
  const float x = from + (to - from) * (t < 0.5f ? 2 * t : 2 - 2 * t);
  Input::FingerMove(0, {x * kW, y * kH});
}

struct StepCase {
  const char* name;
  // Makes the scene and brings the step to where the measured frames start; false: cannot.
  std::function<bool(GameRun&)> open;
  // What the player does before frame `i` of the measured ones.
  std::function<void(GameRun&, long i)> play;
  // Measured frames are paced at 60 fps too (a step's start, where a worker's share counts).
  bool paced = false;
  // The player's touch changed the piece this frame (asked after the frame's timing); the
  // lathe's changes are counted through its shape's event.
  std::function<bool(GameRun&)> changed = nullptr;
};

// This thread's own CPU time: a frame's cost without the time another process held the core
// (a wait for a worker does not count here; the wall-clock longest frame shows it).
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Sleeps out the rest of a 60 fps frame begun at `start`, as the display's frame loop does:
// what a worker does meanwhile (the paint's position map) is off the frame.
void Pace(std::chrono::steady_clock::time_point start) {
  std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
}

// The two catalogue tiles the pattern entry picks between, made before its frames are timed
// (the game makes them with its catalogue, not in a frame).
const std::array<std::shared_ptr<Texture2D>, 2>& PickedPatterns() {
  static const std::array<std::shared_ptr<Texture2D>, 2> tiles = {ItemArt::MakePattern("scales"),
                                                                   ItemArt::MakePattern("stripes")};
  return tiles;
}

// The finger down at `strokeFrom`, then to and fro across the box to `strokeTo`, `period`
// frames a round trip, while drifting across it and back over `drift` frames.
void Zigzag(const GameRun& run, long frame, long period, long drift) {
  if (frame == 0) return Input::FingerDown(0, run.strokeFrom);
  const auto there = [frame](long frames) {
    const float t = static_cast<float>(frame % frames) / static_cast<float>(frames);
    return t < 0.5f ? 2 * t : 2 - 2 * t;
  };
  const Vector2 d = run.strokeTo - run.strokeFrom;
  Input::FingerMove(0, run.strokeFrom + Vector2(d.x * there(period), d.y * there(drift)));
}

// Steps until `ready` (at most 30 s of frames); false when it never is.
bool Until(GameRun& run, const std::function<bool()>& ready) {
  for (int i = 0; i < 60 * 30 && !ready(); ++i) run.Step();
  return ready();
}

WoodCarveLevelHandler* OpenWoodCarve(GameRun& run) {
  return run.Open("woodcarve") ? dynamic_cast<WoodCarveLevelHandler*>(run.level) : nullptr;
}

// The finger that puts the clean step's sander over point `c` of its clip space.
Vector2 SanderFinger(const WoodCarveCleanStep& step, Vector2 c) {
  const Vector3 local(c.x - step.clipOffset.x, step.planeHeight, c.y - step.clipOffset.y);
  const Vector3 s = step.motion.mainCamera->WorldToScreenPoint(step.transform().TransformPoint(local));
  return Vector2(s.x, s.y) - step.touchOffset;
}

// The finger that lands the can's spray on paper point (x, z).
Vector2 SprayFinger(const WoodLaserSprayStep& step, float x, float z) {
  const Vector3 lead = step.sprayPositionOffset;
  const Vector3 s = step.camera->WorldToScreenPoint({x - lead.x, step.height, z - lead.z});
  return {s.x, s.y};
}

bool Settle(GameRun& run, int frames) {
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run.Step();
    Pace(start);
  }
  return true;
}

const StepCase kSteps[] = {
    {"cut", [](GameRun& run) { return run.Open("turning") && Settle(run, 60); },
     // Across the log, pressing a little deeper each pass, as the carving benchmark does.
     [](GameRun&, long i) { Sweep(i, 0.50f + 0.06f * std::min(1.0f, static_cast<float>(i) / 2000.0f), 240); }},
    {"sanding", [](GameRun& run) { return run.Open("sponge") && Settle(run, 60); },
     [](GameRun&, long i) {
       // Up against the piece from below, then along it.
       if (i == 0) return Input::FingerDown(0, {0.5f * kW, 0.3f * kH});
       if (i < 40) Input::FingerMove(0, {0.5f * kW, (0.3f + 0.006f * static_cast<float>(i)) * kH});
       if (i >= 40) Input::FingerMove(0, {(0.5f + 0.3f * std::sin(0.05f * static_cast<float>(i - 40))) * kW, 0.54f * kH});
     }},
    {"spray", [](GameRun& run) { return run.Open("spray") && Settle(run, 75); },
     [](GameRun&, long i) {
       // Up and down the piece, wobbling a little sideways.
       if (i == 0) Input::FingerDown(0, {270, 700});
       const float t = static_cast<float>(i % 120) / 120.0f;
       Input::FingerMove(0, {270 + 40 * std::sin(0.2f * static_cast<float>(i)), 380 + 380 * (t < 0.5f ? 2 * t : 2 - 2 * t)});
     }},
    // The first ten seconds of the step, from the frame it begins: its one-second intro, then
    // the finger as the controls come, whose first stamp needs the paint's position map of the
    // final shape.
    {"spray start", [](GameRun& run) { return run.Open("spray"); },
     [](GameRun&, long i) {
       if (i < 60) return;
       if (i == 60) Input::FingerDown(0, {270, 700});
       Input::FingerMove(0, {270 + 40 * std::sin(0.2f * static_cast<float>(i)), 380 + 3 * static_cast<float>(i % 120)});
     },
     true},
    {"pattern", [](GameRun& run) { return run.Open("pattern") && Settle(run, 60) && PickedPatterns()[0]; },
     [](GameRun& run, long i) {
       // A pick every half second, as a player trying patterns does.
       if (i % 30 != 0) return;
       auto* level = dynamic_cast<FinishingPlayLevel*>(run.level);
       auto* step = level ? dynamic_cast<WoodturningPatternPaintStep*>(level->step.Get()) : nullptr;
       if (!step) return;
       step->UpdatePatternTexture(PickedPatterns()[static_cast<size_t>((i / 30) % 2)], {6, 2});
     }},
    {"decal", [](GameRun& run) { return run.Open("decal") && Settle(run, 60); },
     [](GameRun&, long i) {
       // A sticker every third of a second on the middle of the piece.
       if (i % 20 == 0) Input::FingerDown(0, {0.5f * kW, 0.5f * kH});
       if (i % 20 == 1) Input::FingerUp(0, {0.5f * kW, 0.5f * kH});
     }},
    {"decal start", [](GameRun& run) { return run.Open("decal"); },
     [](GameRun&, long i) {
       // A sticker every third of a second from half a second after the step began.
       if (i < 30) return;
       if (i % 20 == 10) Input::FingerDown(0, {0.5f * kW, 0.5f * kH});
       if (i % 20 == 11) Input::FingerUp(0, {0.5f * kW, 0.5f * kH});
     },
     true},
    {"evaluation", [](GameRun& run) {
       if (!run.Open("turning")) return false;
       auto* level = dynamic_cast<WoodturningLevelHandler*>(run.level);
       if (!level) return false;
       Settle(run, 30);
       level->NextState();  // the piece glides to its show, spins, the card and the confetti come
       return true;
     },
     [](GameRun&, long) {}},
    {"menu", [](GameRun& run) {
       // From launch until the loading screen has gone; then the menu as it idles.
       for (int i = 0; i < 60 * 20; ++i) {
         run.Step();
         // The menu and its shop button, with nothing over them.
         const auto names = ScreenRegistry::Active()->ShowingNames();
         if (names == std::vector<std::string>{"MainMenuView", "ShopButtonView"}) return Settle(run, 60);
       }
       return false;
     },
     [](GameRun&, long) {}},
    {"gallery", [](GameRun& run) { return run.Open("gallery") && Settle(run, 60); },
     [](GameRun&, long) {}},
    {"woodlaser cut",
     [](GameRun& run) {
       if (!run.Open("woodlaser")) return false;
       // Until the board has slid in, the guide line has drawn itself and the laser has come.
       for (int i = 0; i < 60 * 20; ++i) {
         run.Step();
         if (auto* cut = run.scene->FindObjectOfType<WoodLaserCutStep>(); cut && cut->touchEnabled) return true;
       }
       return false;
     },
     [](GameRun&, long i) {
       // Up onto the board, then round and round in loops that drift across it, so
       // the laser keeps meeting wood (the finger's motion drives it, not its place).
       if (i == 0) return Input::FingerDown(0, {0.5f * kW, 0.3f * kH});
       if (i < 60) return Input::FingerMove(0, {0.5f * kW, (0.3f + 0.0022f * static_cast<float>(i)) * kH});
       const float t = static_cast<float>(i - 60);
       const float drift = 0.12f * std::sin(0.004f * t);
       Input::FingerMove(0, {(0.5f + drift + 0.12f * std::sin(0.02f * t)) * kW,
                             (0.43f + 0.06f * std::cos(0.02f * t) + 0.5f * drift) * kH});
     },
     false,
     [](GameRun& run) {
       const auto* laser = run.scene->FindObjectOfType<WoodLaserCutStep>();
       return laser && laser->cutThisFrame;
     }},
    {"woodcarve clean",
     [](GameRun& run) {
       WoodCarveLevelHandler* level = OpenWoodCarve(run);
       WoodCarveCleanStep* clean = level ? level->stepClean.Get() : nullptr;
       if (!clean || !clean->motion.mainCamera) return false;
       Settle(run, 70);  // the sander slides in
       run.strokeFrom = SanderFinger(*clean, {3, 4});
       run.strokeTo = SanderFinger(*clean, {27, 26});
       return true;
     },
     // Rows across the board, down it and back in ten seconds, as a player sands.
     [](GameRun& run, long i) { Zigzag(run, i, 90, 1200); },
     false,
     [](GameRun& run) {
       const auto* clean = run.scene->FindObjectOfType<WoodCarveCleanStep>();
       return clean && clean->feedback.isEffectActive;
     }},
    {"woodcarve cut",
     [](GameRun& run) {
       WoodCarveLevelHandler* level = OpenWoodCarve(run);
       if (!level || !level->stepClean || !level->stepCut) return false;
       if (!WoodCarveCleanPlayer::Play(*level->stepClean, [&run] { run.Step(); }, kDt)) return false;
       WoodCarveCutStep* cut = level->stepCut.Get();
       return Until(run, [cut] { return cut->touchEnabled; });
     },
     // The finger held on the board: the router drives round the outline.
     [](GameRun&, long i) {
       if (i == 0) Input::FingerDown(0, WoodCarveAutoPlayer::FingerOnTheBoard());
     },
     false,
     [](GameRun& run) {
       const auto* cut = run.scene->FindObjectOfType<WoodCarveCutStep>();
       return cut && cut->isTouching;
     }},
    {"woodlaser spray",
     [](GameRun& run) {
       if (!run.Open("laserpaint")) return false;
       auto* spray = run.scene->FindObjectOfType<WoodLaserSprayStep>();
       if (!spray || !spray->camera || !Until(run, [spray] { return spray->isSprayingReady; })) return false;
       run.strokeFrom = SprayFinger(*spray, -10, 8);
       run.strokeTo = SprayFinger(*spray, 10, -8);
       return true;
     },
     // The can swept across the stencil in rows, down it and back.
     [](GameRun& run, long i) { Zigzag(run, i, 60, 600); },
     false,
     [](GameRun& run) {
       const auto* spray = run.scene->FindObjectOfType<WoodLaserSprayStep>();
       return spray && spray->isSpraying;
     }},
    {"board evaluation",
     [](GameRun& run) {
       // A woodcarve level played through (sanded, cut round, peeled) until its show begins.
       WoodCarveLevelHandler* level = OpenWoodCarve(run);
       return level && WoodCarveAutoPlayer::PlayLevel(*level, [&run] { run.Step(); }).has_value();
     },
     [](GameRun&, long) {}},
};

// Measured frames before allocations count: the step's buffers have met its work.
constexpr long kWarmUpFrames = 300;

// With `byLibrary` the allocations are told apart (ClipperLib's, the game's) and the
// times, slowed by that, are not reported.
void RunStep(benchmark::State& state, bool byLibrary) {
  const StepCase& step = kSteps[static_cast<size_t>(state.range(0))];
  state.SetLabel(step.name);
  GameRun run(std::string(step.name) == "menu");
  if (!step.open(run)) {
    state.SkipWithError("the step did not open");
    return;
  }
  // The piece's changes, to show the touches reach it (cuts, sanding passes, wipes).
  long changes = 0;
  if (auto* wood = run.scene->FindObjectOfType<WoodShapeController>()) wood->ShapeUpdateEvent.Add([&changes] { ++changes; });
  RenderList list;
  UIRenderer ui;
  UIDrawList triangles;
  std::vector<const Camera*> cameras;
  double total = 0, longest = 0, longestCpu = 0;
  long i = 0, longestAt = 0;
  uint64_t allocations = 0, inClipper = 0;
  for (auto _ : state) {
    const bench::AllocationCounter frameRegion(byLibrary ? "libpolyclipping" : nullptr);
    const double cpu0 = ThreadSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    step.play(run, i++);
    run.Step();
    cameras.clear();
    for (const auto& object : run.scene->objects())
      if (const auto* camera = object->GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
        cameras.push_back(camera);
    for (const Camera* camera : cameras) list.Build(*run.scene, *camera, camera->worldToCameraMatrix());
    ui.Build(*run.scene, triangles);
    benchmark::DoNotOptimize(triangles.indices.data());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (i > kWarmUpFrames) {
      allocations += frameRegion.Count();
      inClipper += frameRegion.CountInLibrary();
    }
    if (step.changed && step.changed(run)) ++changes;
    total += seconds;
    if (seconds > longest) longestAt = i - 1;
    longest = std::max(longest, seconds);
    longestCpu = std::max(longestCpu, ThreadSeconds() - cpu0);
    if (step.paced) Pace(t0);
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  const double counted = std::max(1.0, n - kWarmUpFrames);
  // Heap allocations of the main thread per frame after warm-up.
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / counted;
  if (byLibrary) {
    state.counters["allocsInClipper"] = static_cast<double>(inClipper) / counted;
    // Goal 0.
    state.counters["allocsOwnCode"] = static_cast<double>(allocations - inClipper) / counted;
    return;
  }
  state.counters["frameShareOfBudgetPct"] = 100 * total / n / kBudgetSeconds;
  state.counters["longestFrameShareOfBudgetPct"] = 100 * longest / kBudgetSeconds;
  state.counters["longestFrameAt"] = static_cast<double>(longestAt);
  state.counters["longestFrameCpuShareOfBudgetPct"] = 100 * longestCpu / kBudgetSeconds;
  state.counters["pieceChangesPerFrame"] = static_cast<double>(changes) / n;
}

constexpr int kStepCount = static_cast<int>(std::size(kSteps));

void BM_StepFrame(benchmark::State& state) { RunStep(state, false); }
BENCHMARK(BM_StepFrame)->DenseRange(0, kStepCount - 1)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_StepFrameAllocations(benchmark::State& state) { RunStep(state, true); }
BENCHMARK(BM_StepFrameAllocations)->DenseRange(0, kStepCount - 1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
