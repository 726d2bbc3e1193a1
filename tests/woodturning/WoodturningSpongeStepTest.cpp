// Sanding: the smoothing of one run, the reach, the size rule, and the step
// on a stepped piece driven by touches (rest, strokes, reset, lifecycle).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "geometry/PolygonExtension.h"
#include "services/ProcessState.h"
#include "level/DustParticles.h"
#include "woodturning/Sponge.h"
#include "woodturning/SpongeSizeView.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSpongeStep.h"

namespace ws {
namespace {

void ExpectPoints(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << i;
  }
}

TEST(SpongeSegmentTest, RoundsEachInnerCornerAndKeepsOnlyTheAskedEnds) {
  const struct {
    const char* name;
    std::vector<Vector2> run;
    bool first, last;
    std::vector<Vector2> want;
  } cases[] = {
      {"a zigzag under the tolerance is simplified away", {{0, 0}, {0.5f, 0.01f}, {1, 0}}, true, true, {{0, 0}, {1, 0}}},
      {"no corner and no new ends: nothing replaces the run", {{0, 0}, {0.5f, 0}, {1, 0}}, false, false, {}},
      // Long sides: the rounding starts and ends 0.03 from the corner, which is dropped.
      {"a right angle between long sides",
       {{0, 0}, {1, 0}, {1, 1}},
       false,
       true,
       {{0.97f, 0}, {0.983125f, 0.001875f}, {0.9925f, 0.0075f}, {0.998125f, 0.016875f}, {1, 0.03f}, {1, 1}}},
      // In: La / 4 = 0.025 is not above 0.03, so half of La. Out: half of Lb, and g is not added.
      {"short sides meet at their midpoints",
       {{0, 0}, {0.1f, 0}, {0.1f, 0.04f}},
       false,
       false,
       {{0.05f, 0}, {0.071875f, 0.00125f}, {0.0875f, 0.005f}, {0.096875f, 0.01125f}}},
  };
  Sponge sponge;
  // One buffer for every case, as the sponge keeps one: nothing of a longer run stays behind.
  std::vector<Vector2> out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector2> run = c.run;
    sponge.SpongeSegment(run, c.first, c.last, out);
    ExpectPoints(out, c.want);
  }
}

TEST(SpongeReachTest, ReachIsTheSpongeMirroredIntoTheProfileGrownByAMarginAndStrict) {
  Sponge sponge;
  sponge.size = {0.5f, 0.4f};
  sponge.UpdatePoints({1, -2});
  EXPECT_NEAR(sponge.bound.min.x, 0.7f, 1e-6f);
  EXPECT_NEAR(sponge.bound.max.x, 1.3f, 1e-6f);
  EXPECT_NEAR(sponge.bound.min.y, 1.75f, 1e-6f);
  EXPECT_NEAR(sponge.bound.max.y, 2.25f, 1e-6f);
  EXPECT_TRUE(sponge.bound.Contains({1, 2}));
  EXPECT_FALSE(sponge.bound.Contains({1, -2})) << "profile radii are positive";
  EXPECT_FALSE(sponge.bound.Contains({sponge.bound.max.x, 2})) << "the border is out of reach";
}

// A piece with a step: radius 1.2 left of x = -0.5, 0.8 right of it.
class SpongeStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessState::Reset();
    Screen::SetSize(540, 1170);
    Haptics::SetCurrent(&haptics);
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.transform().localPosition = {0, -2, -20};
    camera = &cam.AddComponent<Camera>();

    SceneObject& log = scene.CreateObject("Log");
    log.AddComponent<MeshFilter>();
    log.AddComponent<MeshRenderer>();
    wood = &log.AddComponent<WoodShapeController>();
    wood->width = 7.5f;
    wood->height = 1.8f;
    wood->edgeCollider2D = &scene.CreateObject("LogCollider").AddComponent<EdgeCollider2D>();
    mesh = &log.AddComponent<TurningMeshBuilder>();
    mesh->Initiate();
    wood->InitOrResetState();
    const std::vector<Vector2> profile{{-3.75f, 0}, {-3.75f, -1.2f}, {-0.5f, -1.2f},
                                       {-0.5f, -0.8f}, {3.75f, -0.8f}, {3.75f, 0}};
    wood->SetPolygon(PolygonExtension::ToPolygon(profile));

    SceneObject& o = scene.CreateObject("Sponge");
    o.transform().localPosition = {-0.6f, -2.5f, 0};
    auto& body = o.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    body.freezeRotation = true;
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {0.72f, 0.46f};
    dust = &scene.CreateObject("Dust", &o.transform()).AddComponent<DustParticles>();
    SceneObject& skin = scene.CreateObject("Skin", &o.transform());
    auto block = std::make_shared<Mesh>();
    for (float x : {-0.4f, 0.4f})
      for (float y : {-0.26f, 0.26f})
        for (float z : {-0.26f, 0.26f}) block->vertices.emplace_back(x, y, z);
    skin.AddComponent<MeshFilter>().mesh = block;
    auto& renderer = skin.AddComponent<MeshRenderer>();
    sponge = &o.AddComponent<Sponge>();
    sponge->woodShapeController = wood;
    sponge->meshRenderer = &renderer;
    sponge->particleSystem = dust;
    sponge->rigidbody2D = &body;
    sponge->boxCollider2D = &box;
    sponge->motion.mainCamera = camera;

    SceneObject& ui = scene.CreateObject("SpongeUI");
    auto& slider = ui.AddComponent<Slider>();
    auto& view = ui.AddComponent<SpongeSizeView>();
    view.slider = &slider;
    view.progress = &ui.AddComponent<Image>();
    view.sponge = sponge;
    slider.onValueChanged.Add([&view](float) { view.OnSliderChanged(); });

    step = &scene.CreateObject("WoodturningSpongeStep").AddComponent<WoodturningSpongeStep>();
    step->woodShapeController = wood;
    step->sponge = sponge;
    step->spongeSizeView = &view;
    step->objectUI = &ui;
    for (const char* name : {"sponge_Yellow", "sponge_pink_2", "plain"}) {
      auto m = std::make_shared<Material>("Woodshop/Lit");
      m->name = name;
      step->materials.push_back(m);
    }
    step->Initialize();
    step->StartLevel();
    step->Begin();
    Frames(2);
    startEdge = wood->Edge();
    startCollider = Collider();
    startMesh = mesh->mesh->vertices;
  }
  void TearDown() override { Haptics::SetCurrent(nullptr); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      FrameDriver::Step(scene, &clock, 1.0f / 60.0f);
      step->OnUpdate(1.0f / 60.0f);
    }
  }
  Vector2 Screen(Vector2 world) const {
    const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  std::vector<Vector2> Collider() const {
    const auto p = wood->edgeCollider2D->points();
    return {p.begin(), p.end()};
  }
  Vector2 SpongeAt() const { return sponge->rigidbody2D->position(); }
  // The finger goes down, moves by `delta` world units a frame for `frames` frames, and stays down.
  void Drag(Vector2 delta, int frames) {
    if (!down_) Input::FingerDown(0, finger_);
    down_ = true;
    Frames(1);
    for (int i = 0; i < frames; ++i) {
      finger_ += Screen(delta) - Screen({0, 0});
      Input::FingerMove(0, finger_);
      Frames(1);
    }
  }
  void Lift() {
    Input::FingerUp(0, finger_);
    down_ = false;
    Frames(2);
  }
  // Up against the thick part just left of the step.
  void PressUp() { Drag({0, 0.1f}, 20); }
  // Back and forth over the step's corner.
  void Rub(int strokes) {
    for (int i = 0; i < strokes; ++i) {
      Drag({0.02f, 0.01f}, 20);
      Drag({-0.02f, 0.01f}, 20);
    }
  }

  struct CountingHaptics : Haptics {
    int pulses = 0;
    bool IsInitialized() const override { return true; }
    void Cancel() override {}
    void Vibrate(int64_t) override { ++pulses; }
    void VibratePattern(std::span<const int64_t>, int) override {}
  } haptics;
  ManualClock clock;
  Scene scene{clock};
  Camera* camera = nullptr;
  WoodShapeController* wood = nullptr;
  TurningMeshBuilder* mesh = nullptr;
  DustParticles* dust = nullptr;
  Sponge* sponge = nullptr;
  WoodturningSpongeStep* step = nullptr;
  std::vector<Vector2> startEdge, startCollider;
  std::vector<Vector3> startMesh;
  Vector2 finger_{270, 300};
  bool down_ = false;
};

TEST_F(SpongeStepTest, SpongeAtRestAgainstThePieceDoesNotSmooth) {
  PressUp();
  ASSERT_GT(sponge->isContact, 0) << "the sponge reached the piece";
  EXPECT_NEAR(SpongeAt().y, -1.2f - 0.23f, 0.05f) << "the piece's collider stopped it";
  Frames(3);  // the press's last travel is still to be used
  const std::vector<Vector2> pressed = wood->Edge();
  const int passes = sponge->passCount;
  Frames(120);  // finger down and still
  Lift();
  Frames(120);  // no finger at all
  EXPECT_EQ(wood->Edge(), pressed);
  EXPECT_EQ(sponge->passCount, passes);
  EXPECT_NEAR(SpongeAt().y, -1.43f, 0.05f) << "it stays where it stopped";
}

TEST_F(SpongeStepTest, RubbingRoundsTheCornerInReachAndLeavesTheRestAlone) {
  PressUp();
  Rub(3);
  EXPECT_GT(sponge->passCount, 0);
  EXPECT_TRUE(dust->isPlaying());
  EXPECT_GT(sponge->rotateSpeed, 0) << "the sponge spins while it works";
  EXPECT_GT(haptics.pulses, 0);
  const auto& edge = wood->Edge();
  EXPECT_NE(edge, startEdge);
  // Points well away from where the sponge went (x -1.3 .. 0.1) are the starting ones, in order.
  std::vector<Vector2> farBefore, farAfter;
  for (const Vector2& p : startEdge)
    if (p.x < -1.6f || p.x > 0.4f) farBefore.push_back(p);
  for (const Vector2& p : edge)
    if (p.x < -1.6f || p.x > 0.4f) farAfter.push_back(p);
  EXPECT_EQ(farAfter, farBefore);
  // The corner at the step's foot is rounder: no edge point is as close to it as before.
  auto nearest = [](const std::vector<Vector2>& e) {
    float d = 1e9f;
    for (const Vector2& p : e) d = std::min(d, glm::distance(p, Vector2(-0.5f, 1.2f)));
    return d;
  };
  EXPECT_GT(nearest(edge), nearest(startEdge));
  // The collider follows the new edge.
  EXPECT_EQ(wood->edgeCollider2D->points().size(), edge.size() + 2);

  // Away from the piece, smoothing finds nothing: the dust stops and the spin runs down.
  Lift();
  Drag({0, -0.1f}, 10);
  Drag({0.05f, 0}, 10);
  Lift();
  EXPECT_FALSE(dust->isPlaying());
  Frames(30);
  EXPECT_EQ(sponge->rotateSpeed, 0);
}

TEST_F(SpongeStepTest, ResetAfterSeveralPassesRestoresTheExactStartingProfile) {
  PressUp();
  Rub(4);
  Lift();
  ASSERT_GT(sponge->passCount, 2);
  ASSERT_NE(wood->Edge(), startEdge);
  step->ResetState();
  EXPECT_EQ(wood->Edge(), startEdge);
  EXPECT_EQ(Collider(), startCollider);
  EXPECT_EQ(mesh->mesh->vertices, startMesh);
  EXPECT_EQ(sponge->transform().localPosition, Vector3(-0.6f, -2.5f, 0));
  ASSERT_EQ(sponge->points.size(), startEdge.size() + 2);
  EXPECT_EQ(sponge->points.front(), Vector2(startEdge.front().x, 0));
  // Sanding on from the reset works on the restored shape.
  Frames(5);
  PressUp();
  Rub(1);
  EXPECT_NE(wood->Edge(), startEdge);
}

TEST_F(SpongeStepTest, StepShowsTheSpongeAndScreenOnlyWhileActive) {
  SceneObject& ui = *step->objectUI;
  EXPECT_TRUE(sponge->sceneObject().activeSelf());
  EXPECT_EQ(step->cachedEdge, startEdge);
  // Begin hid the screen; it shows 0.4 s later.
  step->Begin();
  EXPECT_FALSE(ui.activeSelf());
  Frames(30);
  EXPECT_TRUE(ui.activeSelf());

  // Ended before its screen came back, it stays hidden.
  step->Begin();
  Frames(5);
  PressUp();
  ASSERT_GT(sponge->isContact, 0);
  step->End();
  EXPECT_TRUE(step->isCompleted);
  EXPECT_FALSE(sponge->sceneObject().activeSelf());
  EXPECT_EQ(sponge->isContact, 0) << "a hidden sponge touches nothing";
  EXPECT_TRUE(step->cachedEdge.empty());
  Frames(40);
  EXPECT_FALSE(ui.activeSelf());
  // A reset routed after the end keeps the piece.
  const std::vector<Vector2> ended = wood->Edge();
  step->ResetState();
  EXPECT_EQ(wood->Edge(), ended);

  // Skins by the id after the first underscore, lower case; a name without one offers none.
  EXPECT_EQ(step->spongeMaterials.size(), 2u);
  step->SelectSponge("pink");
  EXPECT_EQ(sponge->meshRenderer->material()->name, "sponge_pink_2");
  step->SelectSponge("plain");
  EXPECT_EQ(sponge->meshRenderer->material()->name, "sponge_pink_2");
}

TEST_F(SpongeStepTest, SliderSizesTheSpongeAndKeepsTheColliderInset) {
  const float inset = (0.8f - 0.72f) / 2;
  EXPECT_NEAR(sponge->size.x, 0.475f, 1e-4f) << "the step starts the slider at 0.3";
  for (const auto [percent, width] : {std::pair{0.0f, 0.25f}, std::pair{1.0f, 1.0f}, std::pair{0.5f, 0.625f}}) {
    step->spongeSizeView->SetPercent(percent);
    EXPECT_NEAR(sponge->size.x, width, 1e-4f) << percent;
    EXPECT_NEAR(sponge->boxCollider2D->size.x, width - 2 * inset, 1e-4f) << percent;
    EXPECT_NEAR(sponge->size.y, 0.52f, 1e-4f) << "only the width changes";
    EXPECT_FLOAT_EQ(step->spongeSizeView->progress->fillAmount, percent);
  }
}

}  // namespace
}  // namespace ws
