/*
 * Looks templates up by level, by index and by id in collections of known size, including
 * out-of-range and empty ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "woodturning/PatternCollection.h"

namespace ws {
namespace {

// Gives n templates with ids "t0" to "t(n-1)", so an id tells its index.
PatternCollection Collection(int n) {
  PatternCollection c;
  for (int i = 0; i < n; ++i) {
    auto t = std::make_shared<PatternTemplate>();
    t->id = "t" + std::to_string(i);
    c.patternContructors.push_back(t);
  }
  return c;
}

TEST(PatternCollectionTest, LevelsCountFromOneAndWrap) {
  const PatternCollection c = Collection(10);
  EXPECT_EQ(c.GetCount(), 10);
  const struct {
    int level;
    const char* id;
  } cases[] = {{0, "t0"}, {1, "t0"}, {2, "t1"}, {10, "t9"}, {11, "t0"}, {-5, "t0"}, {23, "t2"}};
  // Level 23 of 10 is index 22, which wraps to 2. Levels below 1 give the first template, whereas
  // index -1 below wraps to the last.
  for (const auto& k : cases) EXPECT_EQ(c.GetPatternTemplate(k.level)->id, k.id) << k.level;
  EXPECT_EQ(c.GetPatternTemplateAtIndex(12)->id, "t2");
  EXPECT_EQ(c.GetPatternTemplateAtIndex(-1)->id, "t9");
}

TEST(PatternCollectionTest, ById) {
  const PatternCollection c = Collection(3);
  // The explicit string_view picks the lookup by id.
  EXPECT_EQ(c.GetPatternTemplate(std::string_view("t2")), c.patternContructors[2]);
  EXPECT_EQ(c.GetPatternTemplate(std::string_view("nope")), nullptr);
}

TEST(PatternCollectionTest, EmptyGivesNothing) {
  const PatternCollection c;
  EXPECT_EQ(c.GetPatternTemplate(1), nullptr);
  EXPECT_EQ(c.GetPatternTemplateAtIndex(3), nullptr);
}

}  // namespace
}  // namespace ws
