// A polyline changed in place, as Box2D holds it: every segment's ends and ghosts (the far
// points of its neighbours, which decide how shapes slide over the inner vertices) must be
// those of the same points built whole, and only the segments a change reached are new.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics2d/ShapeBuilder.h"

namespace ws {
namespace {

using Segments = std::vector<std::array<float, 8>>;

struct Line {
  b2World world{b2Vec2(0, 0)};
  b2Body* body = nullptr;
  std::vector<b2Fixture*> fixtures;
  std::vector<b2Vec2> scratch;
  std::vector<Vector2> built;
  bool oneSided = false;

  explicit Line(bool oneSidedLine = false) : oneSided(oneSidedLine) {
    b2BodyDef def;
    body = world.CreateBody(&def);
  }
  ShapeBuilder Builder() { return ShapeBuilder(*body, Affine2{}, b2FixtureDef{}, 2, fixtures, scratch); }
  void Build(const std::vector<Vector2>& points) {
    ShapeBuilder builder = Builder();
    builder.AddPolyline(points, 0, oneSided, built);
  }
  bool Update(const std::vector<Vector2>& points) {
    ShapeBuilder builder = Builder();
    return builder.UpdatePolyline(points, 0, oneSided, built);
  }
  Segments Edges() const {
    Segments out;
    for (const b2Fixture* f : fixtures) {
      const auto& e = static_cast<const b2EdgeShape&>(*f->GetShape());
      out.push_back({e.m_vertex0.x, e.m_vertex0.y, e.m_vertex1.x, e.m_vertex1.y, e.m_vertex2.x, e.m_vertex2.y,
                     e.m_vertex3.x, e.m_vertex3.y});
    }
    return out;
  }
};

class ShapeBuilderSidesTest : public ::testing::TestWithParam<bool> {};

TEST_P(ShapeBuilderSidesTest, PolylineChangedInPlaceHoldsTheEdgesOfOneBuiltWhole) {
  const bool oneSided = GetParam();
  std::vector<Vector2> line;
  for (int i = 0; i < 60; ++i)
    line.emplace_back(-4.5f + 0.15f * static_cast<float>(i), -1.0f + 0.4f * std::sin(0.7f * static_cast<float>(i)));
  Line changed(oneSided);
  changed.Build(line);
  auto at = [&](int i) { return line.begin() + i; };
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"one point moves a little", [&] { line[30].y += 0.03f; }},
      {"one point moves far", [&] { line[40].y += 0.3f; }},
      {"a span grows, with a point to weld",
       [&] { line.insert(at(12), {{-2.66f, -1.5f}, {-2.64f, -1.6f}, {-2.62f, -1.5f}, {-2.619f, -1.5f}}); }},
      {"a span shrinks", [&] { line.erase(at(20), at(33)); }},
      {"the first point", [&] { line.front().y += 0.2f; }},
      {"the last point", [&] { line.back().x += 0.1f; }},
      {"the second and the second to last", [&] { line[1].y -= 0.1f, line[line.size() - 2].y -= 0.1f; }},
      {"down to one segment", [&] { line.erase(at(1), line.end() - 1); }},
      {"back to many", [&] {
         for (int i = 1; i < 40; ++i) line.insert(line.end() - 1, {-4.5f + 0.2f * static_cast<float>(i), -2.0f});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.apply();
    ASSERT_TRUE(changed.Update(line));
    Line whole(oneSided);
    whole.Build(line);
    EXPECT_EQ(changed.Edges(), whole.Edges());
    EXPECT_EQ(whole.fixtures.size(), (oneSided ? 1u : 2u) * (whole.built.size() - 1)) << "an edge, and its twin if both sides";
  }
  // A loop is left to a whole build.
  line.push_back(line.front());
  EXPECT_FALSE(changed.Update(line));
}

INSTANTIATE_TEST_SUITE_P(BothSidesAndOne, ShapeBuilderSidesTest, ::testing::Values(false, true));

// Box2D pairs every fixture it newly holds against all the others at the next step: a change
// must add only what it cannot reshape within the margin of a fixture already there.
TEST(ShapeBuilderTest, OnlySegmentsThatLeaveTheirMarginOrAreAddedComeNew) {
  std::vector<Vector2> line;
  for (int i = 0; i <= 40; ++i) line.emplace_back(-3.0f + 0.15f * static_cast<float>(i), -1.0f);
  Line changed;
  changed.Build(line);
  constexpr uintptr_t kOld = 4;  // a mark on the fixtures there before each change
  auto newFixtures = [&](const std::function<void()>& change) {
    for (b2Fixture* f : changed.fixtures) f->GetUserData().pointer |= kOld;
    change();
    EXPECT_TRUE(changed.Update(line));
    return std::count_if(changed.fixtures.begin(), changed.fixtures.end(),
                         [&](b2Fixture* f) { return (f->GetUserData().pointer & kOld) == 0; });
  };
  EXPECT_EQ(newFixtures([&] { line[10].y += 0.05f; }), 0) << "within the margin";
  EXPECT_EQ(newFixtures([&] { line[20].y += 0.5f; }), 4) << "its two segments leave it";
  EXPECT_EQ(newFixtures([&] {
              line.insert(line.begin() + 31, {{1.55f, -1}, {1.59f, -1}, {1.63f, -1}});
            }),
            6)
      << "three points more on one segment";
  EXPECT_EQ(newFixtures([&] { line.erase(line.begin() + 3, line.begin() + 8); }), 2)
      << "five points go: one long segment no old box holds";
  Line whole;
  whole.Build(line);
  EXPECT_EQ(changed.Edges(), whole.Edges());
}

}  // namespace
}  // namespace ws
