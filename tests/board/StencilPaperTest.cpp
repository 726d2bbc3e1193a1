// The stencil paper: its sheet lines up with the paint space, the corner keeps
// to its sector, the flap is the sheet folded over, and the peel runs from the
// player's drag to its automatic end, with the hint in between.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardPaintFixture.h"
#include "board/TutorialCurl.h"
#include "engine/Mesh.h"
#include "engine/ui/CanvasGroup.h"

namespace ws {
namespace {

using test::BoardPaintFixture;

// The peel alone on the shared base: the paper is laid at Begin and peeled by the player.
class PeelStep : public BoardPaintStepBase {
 public:
  void Initialize() override { InitializePaint(); }
  void StartLevel() override { StartLevelPaint(); }
  // The sheet is activated before it is shown, and the peel is started in the same call. The paper
  // may still be coming in when this returns.
  void Begin() override {
    SetPaperActive(true);
    ShowPaper();
    StartCurlIn(false);
  }
  void End() override {}
  void OnUpdate(float dt) override { UpdateCurl(dt); }
};

// The constructor has already called Begin, so a test starts while the paper is being shown. It
// must wait for the show to end before it relies on where the corner lies.
struct PeelFixture : BoardPaintFixture {
  PeelFixture() {
    step = &stepObject->AddComponent<PeelStep>();
    Wire(*step);
    SceneObject& hint = scene->CreateObject("TutorialCurl");
    curl = &hint.AddComponent<TutorialCurl>();
    curl->hand = &hint.AddComponent<CanvasGroup>();
    step->tutorialCurl = curl;
    step->Initialize();
    step->StartLevel();
    Frame(*step);  // the paper's Start
    step->Begin();
  }
  // Height is dropped: the pair is x and z, so its length is the corner's distance from the middle
  // of the sheet as seen from above.
  Vector2 Corner() const {
    const Vector3 c = paper->GetCurlPosition();
    return {c.x, c.z};
  }
  PeelStep* step = nullptr;
  TutorialCurl* curl = nullptr;
};

TEST(StencilPaperTest, SheetTexturesRunAsThePaintSpace) {
  BoardPaintFixture f;
  f.paper->ConstructMesh({30, 30}, 30 * 0.125f);
  const Mesh* mesh = f.paper->frontfaceMeshRenderer->GetMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
  ASSERT_GT(mesh->vertices.size(), 30u);
  EXPECT_EQ(f.paper->backfaceMeshRenderer->GetMesh(), mesh) << "both faces share the sheet";
  float maxX = 0;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const Vector3 v = mesh->vertices[i];
    EXPECT_FLOAT_EQ(v.y, 0);
    // Texture v follows the paint rows: 0 along the far edge (z = +15).
    EXPECT_NEAR(mesh->uv[i].x, v.x / 30 + 0.5f, 1e-5f);
    // The sheet's z runs against v: z = +15 gives 0 and z = -15 gives 1. A flipped sign here would
    // mirror the stencil against the paint.
    EXPECT_NEAR(mesh->uv[i].y, -v.z / 30 + 0.5f, 1e-5f);
    maxX = std::max(maxX, v.x);
  }
  EXPECT_NEAR(maxX, 15, 1e-4f) << "the rounded sheet spans the full 30 units";
}

// `move` is what the drag asks for. `applied` is what Curl must both write back into its argument
// and add to the corner.
struct CurlCase {
  const char* name;
  Vector3 move;
  Vector3 applied;
};

// A move outside the 20 to 75 degree sector is projected onto a limit direction, not turned with
// its length kept. Along +x, (2, 0, 0) has the length 2 * cos 20 = 1.879 along the lower limit,
// which gives about (1.766, 0, 0.643). The backward move (-1, 0, -1) projects to -1.282 on the
// same limit, so the corner can also go back.
TEST(StencilPaperTest, CornerKeepsToItsSector) {
  const float c20 = std::cos(20 * kDeg2Rad), s20 = std::sin(20 * kDeg2Rad);
  const float c75 = std::cos(75 * kDeg2Rad), s75 = std::sin(75 * kDeg2Rad);
  const Vector3 lower{c20, 0, s20}, upper{c75, 0, s75};
  const CurlCase cases[] = {
      {"inside the sector moves as it is", {3, 0, 3}, {3, 0, 3}},
      {"on the lower limit", 2.0f * lower, 2.0f * lower},
      {"on the upper limit", 2.0f * upper, 2.0f * upper},
      {"along +x slides along 20 degrees", {2, 0, 0}, 2 * c20 * lower},
      {"above 75 degrees slides along it", {0, 0, 2}, 2 * s75 * upper},
      {"back along 225 degrees goes back along 20", {-1, 0, -1}, (-c20 - s20) * lower},
  };
  for (const CurlCase& c : cases) {
    BoardPaintFixture f;
    f.paper->PreCalculateCurlInLimit();
    const Vector3 before = f.paper->GetCurlPosition();
    Vector3 move = c.move;
    f.paper->Curl(move);
    for (int k : {0, 1, 2}) {
      EXPECT_NEAR(move[k], c.applied[k], 1e-5f) << c.name;
      EXPECT_NEAR(f.paper->GetCurlPosition()[k] - before[k], c.applied[k], 1e-5f) << c.name;
    }
  }
  BoardPaintFixture f;
  // The move (2, 0, -1) points below the lower limit, so it is this limit that has to handle it.
  // Normalising a zero direction would give NaN, which equals nothing and would fail both exact
  // comparisons below.
  f.paper->curlInLowerLimitDirection = Vector3(0);
  Vector3 move{2, 0, -1};
  const Vector3 before = f.paper->GetCurlPosition();
  f.paper->Curl(move);
  EXPECT_EQ(move, Vector3(0)) << "a limit of no length stops the corner";
  EXPECT_EQ(f.paper->GetCurlPosition(), before);
}

// The fold line is the perpendicular bisector, seen from above, between the rest corner and the
// dragged corner. The first corner lies about 18.79 from the middle, the distance at which the
// show leaves it; the last one is past the middle on the far side.
TEST(StencilPaperTest, FlapIsTheSheetFoldedAcrossTheLine) {
  for (const Vector3 corner : {Vector3(-13.77f, 0.05f, -12.78f), Vector3(-5, 0.05f, -9), Vector3(20, 0.05f, 30)}) {
    BoardPaintFixture f;
    f.paper->ConstructMesh({30, 30}, 3.75f);
    f.paper->backPoint->transform().localPosition = corner;
    f.paper->UpdateFold();
    const Transform& flap = f.paper->backfaceMeshRenderer->transform();
    const Vector3 rest = f.paper->frontPoint->transform().position();
    const Vector3 b = f.paper->backPoint->transform().position();
    // The flap's transform takes points in the sheet's own coordinates, so the paper's position is
    // subtracted first; the result is compared in world space.
    const Vector3 atRest = flap.TransformPoint(rest - f.paper->transform().position());
    EXPECT_NEAR(glm::distance(atRest, b), 0, 1e-3f) << "the rest corner of the flap lies on the dragged corner";
    // A point of the fold line stays where it is.
    const Vector3 m = (b + rest) * 0.5f;
    const Vector3 d = glm::normalize(b - rest);
    // (-d.z, 0, d.x) is d turned a quarter turn in the plane, so this point lies 7 units along the
    // fold line from the midpoint. It is equally far from both corners, which is why folding must
    // leave its x and z alone.
    const Vector3 onLine = m + 7.0f * Vector3(-d.z, 0, d.x);
    const Vector3 folded = flap.TransformPoint(onLine - f.paper->transform().position());
    EXPECT_NEAR(folded.x, onLine.x, 1e-3f);
    EXPECT_NEAR(folded.z, onLine.z, 1e-3f);
    // "_Line" cuts the lifted side (the rest corner's) off the front face.
    const Vector4 line = f.paper->line;
    // The line is stored as x, y, z = a, b, c of a * x + b * z + c, so its y component multiplies
    // the world z. Positive means cut away from the front face; swapping the sign would hide the
    // part that still lies flat.
    auto side = [&](Vector3 p) { return line.x * p.x + line.y * p.z + line.z; };
    EXPECT_GT(side(rest), 0);
    EXPECT_LT(side(b), 0);
    EXPECT_NEAR(side(onLine), 0, 1e-3f);
    EXPECT_EQ(f.paper->frontfaceMaterial->GetVector(Shader::PropertyToID("_Line")), line);
    const Transform& mask = f.paper->maskTransform->transform();
    EXPECT_NEAR(glm::distance(mask.position(), m), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(mask.right(), d), 0, 1e-4f) << "the mask lies along the fold line";
  }
}

TEST(StencilPaperTest, DragHandsOverToTheAutomaticPeel) {
  PeelFixture f;
  ASSERT_TRUE(f.RunUntil(*f.step, [&] { return f.step->isPaperShowFinished; }));
  EXPECT_NEAR(glm::length(f.Corner()), 18.79f, 0.05f);
  // Toward the middle first brings the corner closer; past it, the peel takes over.
  f.Drag(*f.step, {-6, -6}, {22, 21}, 40, false);
  EXPECT_TRUE(f.step->isCurlInAuto) << "more than 20 from the middle on the far side";
  EXPECT_TRUE(f.step->isCurlIn);
  const float speed = f.step->curlInAutoSpeed;
  EXPECT_FLOAT_EQ(speed, 80);
  const Vector3 dir = f.step->curlInAutoDirection;
  // The heading is measured from +x toward +z, the same way as the corner's sector, so the
  // automatic peel must keep to the same 20 to 75 degrees as a drag.
  const float a = std::atan2(dir.z, dir.x) * kRad2Deg;
  EXPECT_GE(a, 20 - 1e-3f);
  EXPECT_LE(a, 75 + 1e-3f);
  Input::FingerUp(0, {0, 0});
  int frames = 0;
  // The predicate also counts its own calls, which stand for frames in the duration check below.
  ASSERT_TRUE(f.RunUntil(*f.step, [&] {
    ++frames;
    return !f.step->isCurlIn;
  }));
  // From 20 to 130 units at 80 a second takes 1.375 s, and the slack lowers the bound to 1.325 s.
  // It is a lower bound because the distance from the middle cannot grow faster than the corner
  // moves.
  EXPECT_GE(static_cast<float>(frames) * BoardPaintFixture::kDt, (130 - 20) / 80.0f - 0.05f);
  EXPECT_GT(glm::length(f.Corner()), 130);
  EXPECT_FALSE(f.step->isCurlInAuto);
  EXPECT_FALSE(f.step->isCurling);
}

TEST(StencilPaperTest, TouchBegunOnTheInterfaceNeverPeels) {
  PeelFixture f;
  ASSERT_TRUE(f.RunUntil(*f.step, [&] { return f.step->isPaperShowFinished; }));
  const Vector2 start = f.Corner();
  f.ui->over = true;
  Input::FingerDown(0, f.OnScreen({-13, 3.25f, -12}));
  f.Frame(*f.step);
  f.ui->over = false;  // the finger slides off the control onto the paper
  // These steps run at 45 degrees, inside the allowed sector, so the limits cannot be what holds
  // the corner still; only where the touch began can.
  for (int i = 1; i <= 10; ++i) {
    Input::FingerMove(0, f.OnScreen({-13.0f + i, 3.25f, -12.0f + i}));
    f.Frame(*f.step);
  }
  EXPECT_EQ(f.Corner(), start);
  EXPECT_FALSE(f.step->isCurling);
  Input::FingerUp(0, f.OnScreen({-3, 3.25f, -2}));
  // The release needs a frame of its own before the next drag, since the step reads the touch
  // while it updates.
  f.Frame(*f.step);
  EXPECT_TRUE(f.step->curlInFirstTouchValid) << "the end of that touch frees the next one";
  f.Drag(*f.step, {-13, -12}, {-8, -7}, 6);
  EXPECT_NE(f.Corner(), start) << "a touch begun on the paper peels";
}

TEST(StencilPaperTest, HintWaitsForThePaperAndGoesForGood) {
  PeelFixture f;
  f.Run(*f.step, 30);
  EXPECT_FALSE(f.curl->isShowing) << "hidden at once, and for the first second";
  ASSERT_TRUE(f.RunUntil(*f.step, [&] { return f.curl->isShowing; }));
  EXPECT_TRUE(f.step->isPaperShowFinished);
  f.Drag(*f.step, {-13, -12}, {-10, -9}, 4, false);
  EXPECT_FALSE(f.curl->isShowing);
  f.Run(*f.step, 120);
  EXPECT_FALSE(f.curl->isShowing) << "it never comes back in the same peel";
  // Checked only after the long run: isShowing drops with the drag, while the object stays active
  // until its fade is over.
  EXPECT_FALSE(f.curl->sceneObject().activeSelf()) << "faded out, then put away";
}

}  // namespace
}  // namespace ws
