/*
 * Checks that a singleton component keeps one instance, creates it on demand and finds a new one
 * after the old is destroyed. Each test makes its own clock and scene.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "util/SingletonComponent.h"

namespace ws {
namespace {

class Registry : public SingletonComponent<Registry> {
 public:
  int value = 0;
};

struct Counter {
  int n = 0;
};

TEST(SingletonComponentTest, SecondCopyRemovesItself) {
  ManualClock clock;
  Scene scene(clock);
  auto& first = scene.CreateObject("first").AddComponent<Registry>();
  EXPECT_TRUE(Registry::IsInstanceExisting());
  auto& secondObject = scene.CreateObject("second");
  secondObject.AddComponent<Registry>();
  // The duplicate is gone after this step, together with the object that carried it; the first
  // copy stays the instance.
  scene.Step(1 / 60.f);
  EXPECT_EQ(scene.Find("second"), nullptr);
  EXPECT_EQ(Registry::Instance(), &first);
  EXPECT_TRUE(first.sceneObject().dontDestroyOnLoad);
}

TEST(SingletonComponentTest, InstanceCreatesOneNamedAfterTheType) {
  ManualClock clock;
  Scene scene(clock);
  Registry* r = Registry::Instance();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sceneObject().name, "Registry");
  EXPECT_EQ(Registry::Instance(), r);
}

TEST(SingletonComponentTest, DestroyedInstanceIsResolvedAgain) {
  ManualClock clock;
  Scene scene(clock);
  Registry* r = Registry::Instance();
  r->value = 5;
  scene.Destroy(r->sceneObject());
  // The destruction is complete after this step. The value of 0 below then proves a new component,
  // since the old one held 5.
  scene.Step(1 / 60.f);
  EXPECT_FALSE(Registry::IsInstanceExisting());
  Registry* again = Registry::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->value, 0);
  EXPECT_TRUE(Registry::IsInstanceExisting());
}

TEST(SingletonTest, PlainSingletonIsCreatedOnce) {
  Singleton<Counter>::Instance().n = 4;
  EXPECT_EQ(Singleton<Counter>::Instance().n, 4);
}

}  // namespace
}  // namespace ws
