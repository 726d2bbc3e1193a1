/*
 * Checks the scene's frame loop: component life cycle, deferred destruction, expiring handles,
 * fixed steps, transforms and coroutines. Components write their callbacks to a global log, and
 * each test drives frames by advancing a manual clock and stepping the scene by the same 1/60 s,
 * then compares the log or a counter. An object passed to Destroy lives until the end of the next
 * step, so several tests look both before and after a Frame call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace ws {
namespace {

// Shared by all probes so that the order between components shows as well. It outlives a test, so
// SetUp empties it.
std::vector<std::string> gLog;

class Probe : public Component {
 public:
  std::string id;
  explicit Probe(std::string i = "p") : id(std::move(i)) {}
  void Awake() override { gLog.push_back(id + ".Awake"); }
  void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
  void Start() override { gLog.push_back(id + ".Start"); }
  void Update() override { gLog.push_back(id + ".Update"); }
  // Counted and not logged, because a frame may or may not contain a fixed step, which would upset
  // the exact logs compared below.
  void FixedUpdate() override { ++fixedSteps; }
  void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
  void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
  int fixedSteps = 0;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    Time::Reset();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60.0);
      scene.Step(1.0f / 60.0f);
    }
  }
  // Must come before the scene, which is built on it and so has to be destroyed first.
  ManualClock clock;
  Scene scene{clock};
};

TEST_F(SceneTest, LifecycleRunsInOrder) {
  auto& o = scene.CreateObject("a");
  o.AddComponent<Probe>("a");
  // Awake and OnEnable run inside AddComponent itself, while Start waits for the first frame.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Frame();
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  gLog.clear();
  scene.Destroy(o);
  EXPECT_NE(scene.Find("a"), nullptr) << "destruction waits for the end of the frame";
  Frame();
  // The object still gets one last Update, since Destroy only schedules the teardown.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(scene.Find("a"), nullptr);
}

TEST_F(SceneTest, InactiveObjectWakesWhenFirstActivated) {
  auto& o = scene.CreateObject("a");
  // Done before the component is added, which holds back even its Awake until the object is
  // activated.
  o.SetActive(false);
  o.AddComponent<Probe>("a");
  Frame();
  EXPECT_TRUE(gLog.empty());
  o.SetActive(true);
  Frame();
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  gLog.clear();
  o.SetActive(false);
  Frame();
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(SceneTest, DeactivatingParentDisablesChildren) {
  auto& parent = scene.CreateObject("parent");
  auto& child = scene.CreateObject("child", &parent.transform());
  child.AddComponent<Probe>("c");
  gLog.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // activeSelf is the child's own flag and is not changed by the parent; activeInHierarchy takes
  // the parents into account.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(gLog, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(SceneTest, HandlesExpireWhenTargetIsDestroyed) {
  auto& o = scene.CreateObject("a");
  // A handle is set from a plain pointer but follows the target's life: once the target is
  // destroyed it tests false and gives null, so it can be checked where a raw pointer would
  // dangle.
  Handle<Probe> h = &o.AddComponent<Probe>();
  Handle<SceneObject> ho = &o;
  EXPECT_TRUE(h);
  scene.Destroy(o);
  EXPECT_TRUE(h) << "still alive until the frame ends";
  Frame();
  EXPECT_FALSE(h);
  EXPECT_FALSE(ho);
  EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(SceneTest, DestroyingParentTakesChildren) {
  auto& parent = scene.CreateObject("parent");
  auto& child = scene.CreateObject("child", &parent.transform());
  Handle<Probe> c = &child.AddComponent<Probe>("c");
  scene.Destroy(parent);
  Frame();
  EXPECT_FALSE(c);
  EXPECT_TRUE(scene.objects().empty());
}

// An object that takes another one down with it (a tool's body kept at the root)
// destroys it from its OnDestroy: that one goes through its own teardown,
// disable and destroy notices included, in the same frame, never freed before.
class Owner : public Component {
 public:
  Handle<SceneObject> other;
  void OnDestroy() override {
    // Tested first because the other object may already be gone by the time this one is destroyed.
    if (other) scene().Destroy(*other);
  }
};

TEST_F(SceneTest, ObjectDestroyedFromOnDestroyIsTornDownInTurn) {
  auto& owner = scene.CreateObject("owner");
  auto& kept = scene.CreateObject("kept");
  Handle<Probe> probe = &kept.AddComponent<Probe>("k");
  owner.AddComponent<Owner>().other = &kept;
  // Gets Start out of the way, so that after the log is cleared it holds only the final frame.
  Frame();
  gLog.clear();
  scene.Destroy(owner);
  Frame();
  EXPECT_FALSE(probe);
  EXPECT_TRUE(scene.objects().empty());
  EXPECT_EQ(gLog, (std::vector<std::string>{"k.Update", "k.OnDisable", "k.OnDestroy"}));
}

TEST_F(SceneTest, FixedStepsFollowTheAccumulator) {
  auto& p = scene.CreateObject("a").AddComponent<Probe>();
  Frame(60);  // one second at 60 fps
  // 50 fixed steps in one second mean a step of 0.02 s, longer than a frame of 1/60 s. A frame
  // therefore runs one fixed step or none, and the remainder has to carry over for the total to
  // come out right.
  EXPECT_EQ(p.fixedSteps, 50);
  Time::timeScale = 0;
  Frame(10);
  EXPECT_EQ(p.fixedSteps, 50) << "a stopped clock runs no physics";
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
  class Spawner : public Component {
   public:
    void Update() override {
      // Adding a component in the middle of Update wakes and enables it at once, but its Start and
      // first Update wait for the next frame. The flag limits this to a single probe.
      if (!spawned) sceneObject().AddComponent<Probe>("late");
      spawned = true;
    }
    bool spawned = false;
  };
  scene.CreateObject("s").AddComponent<Spawner>();
  Frame();
  EXPECT_EQ(gLog, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  Frame();
  EXPECT_EQ(gLog.back(), "late.Update");
}

TEST_F(SceneTest, TransformHierarchyComposes) {
  auto& parent = scene.CreateObject("parent");
  auto& child = scene.CreateObject("child", &parent.transform());
  parent.transform().localPosition = {1, 2, 0};
  parent.transform().SetLocalEulerAngles({0, 0, 90});
  parent.transform().localScale = Vector3(2);
  child.transform().localPosition = {1, 0, 0};
  // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0),
  // then moved by (1, 2, 0) to (1, 4, 0). Another order would give another point.
  const Vector3 p = child.transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 4, 1e-5);
  EXPECT_NEAR(child.transform().right().y, 1, 1e-5);
  // Re-parenting keeps the world pose.
  child.transform().SetParent(nullptr);
  // Without a parent the child has to carry the world values itself: y 4, and the scale of 2 that
  // came from the parent.
  EXPECT_NEAR(child.transform().position().y, 4, 1e-5);
  EXPECT_NEAR(child.transform().lossyScale().x, 2, 1e-5);
  // The way back must undo move, turn and scale in reverse order to return to (3, -1, 2).
  const Vector3 back = parent.transform().InverseTransformPoint(parent.transform().TransformPoint({3, -1, 2}));
  EXPECT_NEAR(back.x, 3, 1e-5);
  EXPECT_NEAR(back.z, 2, 1e-5);
}

// ------------------------------------------------------------------ routines

Routine WaitFiveTimes(int* steps) {
  for (int i = 0; i < 5; ++i) {
    co_await WaitSeconds{0.1f};
    ++*steps;
  }
}

Routine Outer(std::vector<std::string>* out) {
  out->push_back("outer start");
  // Awaiting a Routine runs it as part of this one: the outer continues only when the inner has
  // ended, and does so in the same frame.
  co_await [](std::vector<std::string>* o) -> Routine {
    o->push_back("inner start");
    co_await NextFrame{};
    o->push_back("inner end");
  }(out);
  out->push_back("outer end");
}

TEST_F(SceneTest, RoutineWaitsAddUpWithoutDrift) {
  auto& p = scene.CreateObject("a").AddComponent<Probe>();
  int steps = 0;
  p.StartCoroutine(WaitFiveTimes(&steps));
  // The waits fall due at 0.1 to 0.5 s, in frames 6, 12, 18, 24 and 30, so four are done after 29.
  // If each wait were counted from the frame in which the last one ended, small overshoots could
  // add up and push the fifth past frame 30.
  Frame(29);
  EXPECT_EQ(steps, 4);
  Frame(1);  // 30 frames = 0.5 s
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(p.RunningCoroutineCount(), 0);
}

TEST_F(SceneTest, NestedRoutineResumesItsParent) {
  auto& p = scene.CreateObject("a").AddComponent<Probe>();
  std::vector<std::string> out;
  p.StartCoroutine(Outer(&out));
  // StartCoroutine runs the routine at once up to its first wait, here the one inside the inner
  // routine.
  EXPECT_EQ(out, (std::vector<std::string>{"outer start", "inner start"}));
  Frame();
  EXPECT_EQ(out, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(SceneTest, RoutineStopsWithItsComponent) {
  auto& o = scene.CreateObject("a");
  auto& p = o.AddComponent<Probe>();
  int steps = 0;
  p.StartCoroutine(WaitFiveTimes(&steps));
  Frame(6);
  EXPECT_EQ(steps, 1);
  o.SetActive(false);
  Frame(60);
  EXPECT_EQ(steps, 1) << "deactivating the object stops its routines";
  int steps2 = 0;
  o.SetActive(true);
  p.StartCoroutine(WaitFiveTimes(&steps2));
  // Destroyed before a frame has run. The first wait needs six frames, so the routine goes with
  // its object at the end of the first one, before it can count a step.
  scene.Destroy(o);
  Frame(60);
  EXPECT_EQ(steps2, 0);
}

// id is a pointer because StartCoroutine returns the number only after the first step has already
// run. The stop comes at step 2, a frame later, when *id has been filled in.
Routine StopsItselfAfterOneStep(Component* self, int* steps, bool all, int* id) {
  for (;;) {
    ++*steps;
    if (*steps == 2) {
      if (all)
        self->StopAllCoroutines();
      else
        self->StopCoroutine(*id);
    }
    // After stopping itself the routine still runs on to this wait, so its frame must survive the
    // stop call; it just must not be resumed from here.
    co_await NextFrame{};
  }
}

TEST_F(SceneTest, RoutineStoppedFromInsideStaysStopped) {
  for (bool all : {false, true}) {
    auto& p = scene.CreateObject("a").AddComponent<Probe>();
    int steps = 0, id = 0;
    id = p.StartCoroutine(StopsItselfAfterOneStep(&p, &steps, all, &id));
    // Left running, the routine would reach 6: one step at the start and one in each of the five
    // frames.
    Frame(5);
    EXPECT_EQ(steps, 2) << (all ? "StopAllCoroutines" : "StopCoroutine");
    EXPECT_EQ(p.RunningCoroutineCount(), 0);
  }
}

TEST_F(SceneTest, WaitUntilPollsEachFrame) {
  auto& p = scene.CreateObject("a").AddComponent<Probe>();
  bool flag = false;
  int done = 0;
  // The lambda captures nothing and takes pointers as parameters. Parameters are copied into the
  // coroutine's frame, whereas captures stay in the lambda object, a temporary that is gone after
  // this statement while the routine is still waiting.
  p.StartCoroutine([](bool* f, int* d) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    ++*d;
  }(&flag, &done));
  Frame(3);
  EXPECT_EQ(done, 0);
  flag = true;
  Frame();
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace ws
