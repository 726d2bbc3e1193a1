// The per-frame fingerprint a recording keeps: what moves it and what must not.
#include "app/StateDigest.h"

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "services/ProcessState.h"

namespace ws {
namespace {

// Each test gets its own scene and digest, and one digest serves the whole test, so what it keeps
// from one frame is there for the next.
class StateDigestTest : public ::testing::Test {
 protected:
  // ProcessState is shared by the whole process, so it is reset on both sides of a test: leftovers
  // neither enter this one nor reach the next.
  void SetUp() override { ProcessState::Reset(1); }
  void TearDown() override { ProcessState::Reset(1); }
  uint64_t SceneHash() { return digest.Frame(scene).scene; }

  // Must stay above scene, which is constructed from it: members are initialised in the order they
  // are declared.
  ManualClock clock;
  Scene scene{clock};
  StateDigest digest;
};

TEST_F(StateDigestTest, WorldPosesCountAndSwitchedOffBranchesWaitTillSwitchedOn) {
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& child = scene.CreateObject("Child", &root.transform());
  SceneObject& hidden = scene.CreateObject("Hidden", &root.transform());
  SceneObject& underHidden = scene.CreateObject("UnderHidden", &hidden.transform());
  // The offset gives the root's later scale something to act on: at scale 2 the child sits 2 units
  // from the root instead of 1.
  child.transform().localPosition = {1, 0, 0};
  hidden.SetActive(false);
  const uint64_t before = SceneHash();
  EXPECT_EQ(SceneHash(), before) << "the same scene hashes the same";

  // A parent's move moves its child in the world: both poses change.
  root.transform().localPosition.x += 1;
  const uint64_t moved = SceneHash();
  EXPECT_NE(moved, before);
  root.transform().localScale = Vector3(2);  // a parent's scale places its children
  EXPECT_NE(SceneHash(), moved);
  child.name = "Renamed";
  const uint64_t renamed = SceneHash();
  EXPECT_NE(renamed, moved);

  // Under a switched-off object nothing counts until it is switched on.
  underHidden.transform().localPosition.y += 5;
  EXPECT_EQ(SceneHash(), renamed);
  hidden.transform().localPosition.y += 5;  // the switched-off object's own place still counts
  const uint64_t hiddenMoved = SceneHash();
  EXPECT_NE(hiddenMoved, renamed);
  // UnderHidden joins the hash here, bringing along the move of 5 that was ignored above.
  hidden.SetActive(true);
  EXPECT_NE(SceneHash(), hiddenMoved);
}

TEST_F(StateDigestTest, TexturesAreHashedByTheirTexelsWhenTheirVersionMoves) {
  RenderTexture* rt = RenderTexture::GetTemporary(64, 64);
  // The texel is read and kept, not assumed, so that the exact starting contents can be put back
  // below.
  const Color32 was = rt->Pixels()[100];
  const uint64_t blank = digest.Frame(scene).paint;
  // Written without MarkChanged on purpose: the digest goes by the version and does not look at
  // the texels again.
  rt->MutablePixels()[100] = Color32{9, 9, 9, 255};
  EXPECT_EQ(digest.Frame(scene).paint, blank) << "unchanged version: the kept hash";
  rt->MarkChanged();
  const uint64_t painted = digest.Frame(scene).paint;
  EXPECT_NE(painted, blank);
  rt->MutablePixels()[100] = was;
  rt->MarkChanged();
  EXPECT_EQ(digest.Frame(scene).paint, blank) << "the hash follows the texels, not the version";
  RenderTexture::ReleaseTemporary(rt);
  EXPECT_NE(digest.Frame(scene).paint, blank) << "a texture given back is no longer in use";
}

TEST(StatePartsTest, JoinedFormReadsBackAndRefusesWhatIsNot) {
  // The level value has its top bit set and uses every hex digit, so a signed or shortened
  // conversion would show.
  const StateParts p{.record = 1, .level = 0xfedcba9876543210ull, .scene = 3, .paint = 0};
  EXPECT_EQ(p.Joined(), "0000000000000001:fedcba9876543210:0000000000000003:0000000000000000");
  EXPECT_EQ(StateParts::FromJoined(p.Joined()), p);
  // In turn: nothing at all, fields without their zero padding, three fields, a last digit that is
  // not hex, and a separator after the fourth field.
  for (const char* bad : {"", "1:2:3:4", "0000000000000001:fedcba9876543210:0000000000000003",
                          "0000000000000001:fedcba9876543210:0000000000000003:000000000000000g",
                          "0000000000000001:fedcba9876543210:0000000000000003:0000000000000000:"})
    EXPECT_FALSE(StateParts::FromJoined(bad)) << bad;
}

}  // namespace
}  // namespace ws
