/*
 * Plays both board modes from the menu in four window shapes and checks where controls, tools,
 * board and paper land on screen. All of it is compared as pixel rectangles: interface objects
 * give their own, while meshes are projected through the main camera and boxed. The fixture
 * launches the game and unlocks the modes, then each test taps a mode's button and ends the
 * level's steps in turn. A stage is measured only after its step reports ready, since the layout
 * depends on which step is current and on what has finished moving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameFlowFixture.h"
#include "board/BoardEvaluateStep.h"
#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "board/StencilPaperController.h"
#include "board/TutorialCurl.h"
#include "engine/Input.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCleanUIView.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodcarve/WoodCarveLevelHandler.h"
#include "woodlaser/LaserController.h"
#include "woodlaser/SprayPainterController.h"
#include "woodlaser/WoodLaserCutStep.h"
#include "woodlaser/WoodLaserCutUIView.h"
#include "woodlaser/WoodLaserLevelHandler.h"
#include "woodlaser/WoodLaserSprayStep.h"
#include "woodlaser/WoodLaserSprayUIView.h"

namespace ws {
namespace {

using test::kDt;

// Strict comparisons, so boxes that merely share an edge do not overlap: one from 0 to 10 and one
// starting at 10 are apart.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// For failure messages only. The casts drop fractions, so two boxes that differ by less than a
// pixel can read the same.
std::string Describe(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height));
}

// The box on screen around the mesh drawn by `filter`, pixels from the bottom-left.
Rect ScreenBox(const MeshFilter& filter, const Camera& camera) {
  const Matrix4x4 toWorld = filter.transform().localToWorldMatrix();
  // Starts inside out, so the first vertex sets both corners. The box is upright on screen and so
  // can be larger than a tilted board's outline, which makes the overlap checks stricter.
  Vector2 lo(1e9f), hi(-1e9f);
  for (const Vector3& v : filter.mesh->vertices) {
    const Vector3 s = camera.WorldToScreenPoint(Vector3(toWorld * Vector4(v, 1)));
    lo = glm::min(lo, Vector2(s));
    hi = glm::max(hi, Vector2(s));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The box on screen round `o` and everything shown under it.
Rect WithChildren(const SceneObject& o) {
  // Starts from the object's own rectangle and grows it by its children, recursively. The object
  // itself is not tested for being shown; callers do that.
  Rect box = RectTransform::Of(const_cast<SceneObject&>(o)).screenRect();
  for (const Transform* child : o.transform().children()) {
    // A hidden child drops out together with everything under it, so an unused badge does not
    // widen the box.
    if (!child->sceneObject().activeSelf()) continue;
    const Rect r = WithChildren(child->sceneObject());
    // The new left and bottom edges are worked out before box is replaced, because the width and
    // height below still need the old right and top edges.
    const float x0 = std::min(box.x, r.x), y0 = std::min(box.y, r.y);
    box = {x0, y0, std::max(box.x + box.width, r.x + r.width) - x0, std::max(box.y + box.height, r.y + r.height) - y0};
  }
  return box;
}

// Each corner and side middle of the view looks onto the workbench's top, so no
// background shows past it however the view is turned aside or widened.
void ExpectBenchFillsTheView(const Scene& scene, const Camera& camera) {
  const SceneObject* table = const_cast<Scene&>(scene).Find("Table");
  ASSERT_TRUE(table && table->activeInHierarchy());
  const MeshFilter* filter = table->GetComponent<MeshFilter>();
  ASSERT_TRUE(filter && filter->mesh);
  // Bounds of the mesh in the table's own space. The rays are brought into that space too, so the
  // test holds however the table is turned or scaled.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& v : filter->mesh->vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  const Transform& t = table->transform();
  const Rect view = camera.pixelRect();
  for (const Vector2 at : {Vector2(0, 0), Vector2(0.5f, 0), Vector2(1, 0), Vector2(0, 0.5f), Vector2(1, 0.5f),
                           Vector2(0, 1), Vector2(0.5f, 1), Vector2(1, 1)}) {
    const Vector2 pixel(view.x + at.x * view.width, view.y + at.y * view.height);
    const Ray ray = camera.ScreenPointToRay(pixel);
    const Vector3 o = t.InverseTransformPoint(ray.origin);
    // Moves a second point on the ray into table space and subtracts the first, so d carries the
    // table's rotation and scale as a direction must, without its position.
    const Vector3 d = t.InverseTransformPoint(ray.origin + ray.direction) - o;
    // Must hold before the division below: a level ray would divide by zero, and one that rises
    // would meet the top's plane behind the camera.
    ASSERT_LT(d.y, 0) << "looking up at " << pixel.x << ", " << pixel.y;
    // Where the ray meets the plane of the bench's highest point. From height 10 down to 2 with
    // d.y = -0.5 that is (2 - 10) / -0.5 = 16 steps along d.
    const Vector3 hit = o + d * ((hi.y - o.y) / d.y);
    EXPECT_TRUE(hit.x >= lo.x && hit.x <= hi.x && hit.z >= lo.z && hit.z <= hi.z)
        << "background at " << pixel.x << ", " << pixel.y << ": the bench top ends before " << hit.x << ", "
        << hit.z;
  }
}

// Both board modes from the menu in a window of the shape, as a player meets them.
class BoardLayoutTest : public test::GameFlowTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    GameFlowTest::SetUp();
    // Set before Launch, so the game starts in this shape and is not resized afterwards.
    screenSize = GetParam();
    Launch("none");
    ASSERT_GE(RunUntilLoadingCloses(30), 0);
    record().rated = true;
    record().woodLaserUnlocked = record().woodCarveUnlocked = true;
    // The unlock flags were written straight into the record, so the menu buttons have to be told
    // to read them again before a test taps one.
    flow->RefreshModeButtons();
    Run(0.1f);
  }
  // Pixels a finger needs: near the size the same screen turned upright gives
  // a 140-unit control of the 2340-unit phone layout.
  float FingerPixels() const {
    const float w = static_cast<float>(screenSize.x), h = static_cast<float>(screenSize.y);
    // The shorter side is measured against 1080 and the longer against 2340, so turning the window
    // changes nothing: 540 x 1170 and 1170 x 540 both give 0.7 * 140 * 0.5 = 49 pixels. For 768 x
    // 1024 the longer side decides, at about 43.
    return 0.7f * 140 * std::min(std::min(w, h) / 1080, std::max(w, h) / 2340);
  }
  Rect Screen() const { return {0, 0, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y)}; }
  static Rect RectOf(const SceneObject& o) { return RectTransform::Of(const_cast<SceneObject&>(o)).screenRect(); }
  // Each named control lies whole on screen, is big enough for a finger and
  // covers no other, nor the level's coin counter.
  void ExpectControls(std::vector<std::pair<const char*, const SceneObject*>> controls) {
    // The counter goes in at index 0, where the size check below skips it, as it is not a control
    // to press. It still has to be on screen and clear of the others.
    controls.insert(controls.begin(), {"coins", Counter()});
    for (size_t i = 0; i < controls.size(); ++i) {
      const auto [name, o] = controls[i];
      // Callers may pass null for a control they could not find; it fails here under its name
      // before anything reads it.
      ASSERT_TRUE(o && o->activeInHierarchy()) << name;
      const Rect r = RectOf(*o);
      if (i > 0) EXPECT_GE(std::min(r.width, r.height), FingerPixels()) << name << " " << Describe(r);
      // Half a pixel of slack on each side absorbs rounding in the layout.
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screenSize.x + 0.5f &&
                  r.y + r.height <= screenSize.y + 0.5f)
          << name << " on screen " << Describe(r);
      // Comparing only with earlier entries covers each pair once and keeps a control from being
      // compared with itself.
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(Overlap(r, RectOf(*controls[j].second))) << name << " covers " << controls[j].first;
    }
    // The counter's coin and number sit together in its middle.
    const SceneObject& counter = *Counter();
    const Transform* coin = counter.transform().Find("Coin");
    const Transform* number = counter.transform().Find("textCash");
    ASSERT_TRUE(coin && number);
    const Rect pill = RectOf(counter), icon = RectOf(coin->sceneObject()), digits = RectOf(number->sceneObject());
    // Midway between the coin's left edge and the number's right edge, so the pair is judged as
    // one block with the coin on the left. It may be off the pill's middle by 5% of the pill's
    // width.
    const float middle = 0.5f * (icon.x + digits.x + digits.width);
    EXPECT_NEAR(middle, pill.center().x, 0.05f * pill.width)
        << "coin " << Describe(icon) << " and number ending at " << digits.x + digits.width << " in "
        << Describe(pill);
  }
  // A tool's point `at` lies on screen, a finger's width inside its edges, and on none of `controls`.
  void ExpectToolInSight(const char* name, Vector3 at, const Camera& camera,
                         std::vector<const SceneObject*> controls) const {
    const Vector3 s = camera.WorldToScreenPoint(at);
    const float in = FingerPixels() / 2;
    // The margin is half of FingerPixels, 24.5 pixels at 540 x 1170. The test on s.z is needed
    // because a point behind the camera can still project to coordinates inside the window.
    EXPECT_TRUE(s.z > 0 && s.x >= in && s.y >= in && s.x <= screenSize.x - in && s.y <= screenSize.y - in)
        << name << " at " << s.x << ", " << s.y;
    // Controls that are null or hidden are passed over, since they cannot cover the tool.
    for (const SceneObject* o : controls)
      if (o && o->activeInHierarchy()) {
        const Rect r = RectOf(*o);
        EXPECT_FALSE(s.x >= r.x && s.x <= r.x + r.width && s.y >= r.y && s.y <= r.y + r.height)
            << name << " at " << s.x << ", " << s.y << " under " << o->name << " " << Describe(r);
      }
  }
  const SceneObject* Counter() const {
    SceneObject* o = scene->Find("cashInfoView");
    // The level's own counter, not the hidden menu's.
    return o && o->activeInHierarchy() ? o : nullptr;
  }
};

// A woodlaser level: the cut's controls, then the spray's, with the stencil
// paper laid and the can in: no control lies on the paper, the colour bar's
// cells show whole, and the reward's stars stand clear of the shown board.
TEST_P(BoardLayoutTest, TheLaserLevelsControlsAreFingerSizedAndKeepOffThePaperAndTheShownBoard) {
  ASSERT_TRUE(Tap("buttonWoodlaser"));
  Run(0.5f);
  // The cast gives null if the tap opened a level of another mode, so the assert below also checks
  // which mode started.
  auto* level = dynamic_cast<WoodLaserLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  WoodLaserCutStep& cut = *level->stepCut;
  ASSERT_GE(SecondsUntil([&] { return cut.touchEnabled; }, 20), 0);
  // Turned on by hand, so the button can be measured without cutting the shape first. The frame
  // run after it lets the change take effect.
  cut.cutView->SetFinishButtonEnabled(true);
  Run(kDt);
  {
    SCOPED_TRACE("cut");
    Transform* reset = scene->Find("WoodLaserCutUI")->transform().Find("buttonReset");
    // A missing reset button is passed on as null, so it is reported by name there. The assert
    // inside ends only that helper, not this test.
    ExpectControls({{"reset", reset ? &reset->sceneObject() : nullptr},
                    {"done", cut.cutView->finishButton.Get()},
                    {"shop", flow->buttonShop.Get()}});
    Run(1);
    const Camera& camera = *scene->Find("Main Camera")->GetComponent<Camera>();
    ExpectBenchFillsTheView(*scene, camera);
    // The laser waits where the player sees it, off the controls.
    ASSERT_TRUE(cut.laser);
    ExpectToolInSight("laser", cut.laser->transform().position(), camera,
                      {&reset->sceneObject(), flow->buttonShop.Get(), Counter()});
    // The box of the wood's face as the camera now sees it. Controls may stand beside the board
    // but not touch its box, the coin counter included.
    const Rect board = ScreenBox(*cut.contact->wood->faceMeshFilter, camera);
    for (const auto& [name, o] : {std::pair<const char*, const SceneObject*>{"reset", &reset->sceneObject()},
                                  {"done", cut.cutView->finishButton.Get()},
                                  {"shop", flow->buttonShop.Get()},
                                  {"coins", Counter()}})
      EXPECT_FALSE(Overlap(RectOf(*o), board)) << name << " " << Describe(RectOf(*o)) << " on the board "
                                               << Describe(board);
  }

  // Ending the cut by hand moves the level on to its spray step without any cutting.
  cut.End();
  WoodLaserSprayStep& spray = *level->stepSpray;
  // Waits for both flags, as the paper is measured below and has to be lying in its final place by
  // then.
  ASSERT_GE(SecondsUntil([&] { return spray.isSprayingReady && spray.isPaperShowFinished; },
                         20),
            0);
  spray.sprayView->SetFinishButtonActive(true);
  Run(1);
  {
    SCOPED_TRACE("spray");
    const Camera& camera = *scene->Find("Main Camera")->GetComponent<Camera>();
    ExpectBenchFillsTheView(*scene, camera);
    const auto* face = spray.paperController->frontfaceMeshRenderer->sceneObject().GetComponent<MeshFilter>();
    ASSERT_TRUE(face && face->mesh);
    const Rect paper = ScreenBox(*face, camera);
    // No slack here, unlike for the controls: the whole paper has to be inside the window.
    EXPECT_TRUE(paper.x >= 0 && paper.x + paper.width <= screenSize.x && paper.y >= 0 &&
                paper.y + paper.height <= screenSize.y)
        << "the paper in view " << Describe(paper);
    SceneObject& bar = *scene->Find("sprayBar");
    // The can waits where the player sees it whole, off the bar and the controls.
    ASSERT_TRUE(spray.painterController);
    // A width of -1 marks that no mesh has been taken in yet. The first visible one replaces the
    // box outright, so the start corner at 0, 0 does not get into the result.
    Rect can{0, 0, -1, -1};
    for (const MeshFilter* f : spray.painterController->sceneObject().GetComponentsInChildren<MeshFilter>()) {
      // Parts without a mesh or switched off are not drawn, so they must not enlarge the can's
      // box.
      if (!f->mesh || !f->sceneObject().activeInHierarchy()) continue;
      const Rect r = ScreenBox(*f, camera);
      if (can.width < 0) {
        can = r;
        continue;
      }
      const float x0 = std::min(can.x, r.x), y0 = std::min(can.y, r.y);
      can = {x0, y0, std::max(can.x + can.width, r.x + r.width) - x0, std::max(can.y + can.height, r.y + r.height) - y0};
    }
    // Still -1 if no part was visible; without this check an empty box would pass the tests that
    // follow.
    ASSERT_GT(can.width, 0) << "the can drawn";
    EXPECT_TRUE(can.x >= 0 && can.y >= 0 && can.x + can.width <= screenSize.x && can.y + can.height <= screenSize.y)
        << "the can in view " << Describe(can);
    for (const SceneObject* o : std::initializer_list<const SceneObject*>{&bar, spray.sprayView->buttonReset.Get(),
                                 spray.sprayView->buttonFinish.Get(), flow->buttonShop.Get(), Counter()})
      if (o && o->activeInHierarchy())
        EXPECT_FALSE(Overlap(can, RectOf(*o))) << "the can " << Describe(can) << " under " << o->name << " "
                                               << Describe(RectOf(*o));
    ExpectControls({{"reset", spray.sprayView->buttonReset.Get()},
                    {"done", spray.sprayView->buttonFinish.Get()},
                    {"shop", flow->buttonShop.Get()}});
    for (const auto& [name, o] : {std::pair<const char*, const SceneObject*>{"reset", spray.sprayView->buttonReset.Get()},
                                 {"done", spray.sprayView->buttonFinish.Get()},
                                 {"shop", flow->buttonShop.Get()},
                                 {"coins", Counter()},
                                 {"colour bar", &bar}})
      if (o) EXPECT_FALSE(Overlap(RectOf(*o), paper)) << name << " " << Describe(RectOf(*o)) << " on the paper "
                                                      << Describe(paper);
    // The bar's cells show whole inside it, however far it is scrolled.
    const Rect inside = RectOf(bar);
    EXPECT_GE(inside.x, -0.5f);
    EXPECT_LE(inside.x + inside.width, screenSize.x + 0.5f);
    RectTransform& content = RectTransform::Of(bar.transform().Find("Content")->sceneObject());
    // How far the content can slide, or 0 when it fits. Content 1300 wide in a bar 1000 wide gives
    // 300, so the loop looks at positions 0 and -300, the two ends of the scroll.
    const float scroll = std::max(0.0f, content.rect().width - RectTransform::Of(bar).rect().width);
    for (const float at : {0.0f, -scroll}) {
      content.anchoredPosition.x = at;
      int shown = 0;
      for (const Transform* cell : content.transform().children()) {
        if (!cell->sceneObject().activeSelf()) continue;
        // A cell's badge counts as the cell.
        const Rect r = WithChildren(cell->sceneObject());
        // Less than half a pixel in is not drawn.
        if (!Overlap(r, {inside.x + 0.5f, inside.y, inside.width - 1, inside.height})) continue;
        ++shown;
        // Any cell that shows at all must fit sideways with its badge, allowing half a pixel; a
        // cell sliced by the bar's edge fails.
        const bool whole = r.x >= inside.x - 0.5f && r.x + r.width <= inside.x + inside.width + 0.5f;
        EXPECT_TRUE(whole) << cell->sceneObject().name << " cut by the bar's edge, scrolled " << at << ": "
                           << Describe(r) << " in " << Describe(inside);
      }
      // Guards against an empty pass: with no cells in view the loop would have checked nothing.
      EXPECT_GE(shown, 4) << "scrolled " << at;
    }
  }

  // Every layer sprayed and finished; the last waits for the player's peel,
  // and its hint starts at the paper's corner.
  const Camera& camera = *scene->Find("Main Camera")->GetComponent<Camera>();
  // A point on the board turned into pixels, so the drag below starts on the same spot in all the
  // window shapes.
  const Vector2 middle(camera.WorldToScreenPoint(Vector3(0, 3.26f, 0)));
  TutorialCurl& hint = *spray.tutorialCurl;
  // True only for the peel left to the player: no masks remain, the curl is in, it is not the
  // automatic one, and the hint is up. The automatic curl between layers does not count.
  const auto lastPeel = [&] {
    return hint.isShowing && spray.maskTextures.empty() && spray.isCurlIn && !spray.isCurlInAuto;
  };
  // Eight is only a ceiling so that a stuck level cannot loop for good; the break leaves as soon
  // as the last peel is waiting.
  for (int layer = 0; layer < 8; ++layer) {
    ASSERT_GE(SecondsUntil([&] { return spray.isSprayingReady || lastPeel(); }, 10), 0);
    if (lastPeel()) break;
    // A short drag of 20 pixels, with a frame after each event so that press, move and release are
    // handled one at a time.
    Input::FingerDown(0, middle);
    Run(kDt);
    Input::FingerMove(0, middle + Vector2(20, 0));
    Run(kDt);
    Input::FingerUp(0, middle + Vector2(20, 0));
    Run(kDt);
    spray.sprayView->Finish();
    // Gives the finished layer a moment before the next wait reads the ready flag again.
    Run(0.1f);
  }
  // The hint's first frame, before its loop moves it.
  Run(kDt);
  // Also catches the loop running out of rounds without reaching the last peel.
  ASSERT_TRUE(hint.isShowing) << "the last layer's peel hint";
  {
    SCOPED_TRACE("peel hint");
    const Vector2 corner(camera.WorldToScreenPoint(spray.paperController->backPoint->transform().position()));
    const Vector2 at = RectOf(hint.sceneObject()).center();
    // The allowed distance follows the shorter side: 5% of 540 is 27 pixels, in either
    // orientation.
    EXPECT_LT(glm::length(at - corner), 0.05f * std::min(screenSize.x, screenSize.y))
        << "hint at " << at.x << ", " << at.y << ", the corner at " << corner.x << ", " << corner.y;
  }

  // The reward: the stars over the shown board, not on it.
  spray.End();
  LevelCompletedUIView* screen = nullptr;
  ASSERT_GE(SecondsUntil(
                [&] {
                  // Looked up again on each poll, as the screen may not be there at first. The
                  // pointer is captured by reference and keeps the last result.
                  screen = scene->FindObjectOfType<LevelCompletedUIView>();
                  return screen && screen->IsShowing();
                },
                30),
            0);
  // Lets the camera and the screen's parts come to rest, since the boxes below are taken from a
  // single frame.
  Run(3);
  {
    SCOPED_TRACE("reward");
    const Camera& camera = *scene->Find("Main Camera")->GetComponent<Camera>();
    // The same wood as in the cut step, projected again through the camera as it stands for the
    // reward.
    const Rect board = ScreenBox(*level->stepCut->contact->wood->faceMeshFilter, camera);
    const Rect stars = RectOf(*scene->Find("glowStars"));
    EXPECT_FALSE(Overlap(stars, board)) << "stars " << Describe(stars) << " on the board " << Describe(board);
    EXPECT_TRUE(board.x >= 0 && board.y >= 0 && board.x + board.width <= screenSize.x &&
                board.y + board.height <= screenSize.y)
        << "the board in view " << Describe(board);
    for (const char* name : {"card", "buttonClaimX3"}) {
      const Rect r = RectOf(*scene->Find(name));
      EXPECT_FALSE(Overlap(r, board)) << name << " " << Describe(r) << " on the board " << Describe(board);
      // The stars need room on both sides: the card and the claim button must clear them as well
      // as the board.
      EXPECT_FALSE(Overlap(r, stars)) << name << " " << Describe(r) << " under the stars " << Describe(stars);
    }
    EXPECT_FALSE(Overlap(stars, RectOf(*Counter()))) << "the stars on the coins";
    EXPECT_GE(stars.y, 0);
    EXPECT_LE(stars.y + stars.height, screenSize.y + 0.5f);
  }
}

// A woodcarve level: the clean step's reset and done, finger-sized, apart and off the board.
TEST_P(BoardLayoutTest, TheCarveLevelsControlsAreFingerSizedAndKeepOffTheBoard) {
  ASSERT_TRUE(Tap("buttonWoodcarve"));
  Run(2);
  auto* level = dynamic_cast<WoodCarveLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  WoodCarveCleanUIView& view = *level->stepClean->cleanView;
  // As in the laser test, the done button is switched on by hand, so no sanding is needed to
  // measure it.
  view.SetFinishButtonEnabled(true);
  Run(kDt);
  ExpectControls({{"reset", view.buttonReset ? &view.buttonReset->sceneObject() : nullptr},
                  {"done", view.buttonFinish ? &view.buttonFinish->sceneObject() : nullptr}});
  // The board to sand lies clear of them.
  Run(1);
  const Camera& camera = *scene->Find("Main Camera")->GetComponent<Camera>();
  ExpectBenchFillsTheView(*scene, camera);
  const Rect board = ScreenBox(*level->stepCut->contact->wood->faceMeshFilter, camera);
  for (const auto& [name, o] : {std::pair<const char*, const SceneObject*>{"reset", &view.buttonReset->sceneObject()},
                                {"done", &view.buttonFinish->sceneObject()},
                                {"coins", Counter()}})
    EXPECT_FALSE(Overlap(RectOf(*o), board)) << name << " " << Describe(RectOf(*o)) << " on the board "
                                             << Describe(board);

  // On to the paint, each step ended as its done would end it: the laid paper clear of the coins.
  WoodCarveSprayStep& spray = *level->stepSpray;
  // This condition also drives the level. On each poll it ends the current step if that is not the
  // spray, and it holds only once the spray is current and its paper is laid.
  ASSERT_GE(SecondsUntil(
                [&] {
                  StepBase* now = level->CurrentStep();
                  // The isCompleted check keeps a step that has already ended, but is still
                  // current, from being ended a second time. With no current step the poll simply
                  // goes on.
                  if (now && now != &spray && !now->isCompleted) now->End();
                  return now == &spray && spray.isPaperShowFinished;
                },
                60),
            0);
  Run(1);
  // Checked again because the view for painting may differ from the one for sanding.
  ExpectBenchFillsTheView(*scene, camera);
  const auto* face = spray.paperController->frontfaceMeshRenderer->sceneObject().GetComponent<MeshFilter>();
  const Rect paper = ScreenBox(*face, camera);
  EXPECT_FALSE(Overlap(RectOf(*Counter()), paper)) << "the coins on the paper " << Describe(paper);
}

// Runs both tests in each shape: a tall phone, the same phone on its side, a squarer tablet and a
// smaller phone.
INSTANTIATE_TEST_SUITE_P(Shapes, BoardLayoutTest,
                         ::testing::Values(glm::ivec2{540, 1170}, glm::ivec2{1170, 540}, glm::ivec2{768, 1024},
                                           glm::ivec2{390, 844}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ from one another, so the sides are joined by an x, as in
                           // 540x1170.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace ws
