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

  Line() {
    b2BodyDef def;
    body = world.CreateBody(&def);
  }
  ShapeBuilder Builder() { return ShapeBuilder(*body, Affine2{}, b2FixtureDef{}, 2, fixtures, scratch); }
  void Build(const std::vector<Vector2>& points) {
    ShapeBuilder builder = Builder();
    builder.AddPolyline(points, 0, built);
  }
  bool Update(const std::vector<Vector2>& points) {
    ShapeBuilder builder = Builder();
    return builder.UpdatePolyline(points, 0, built);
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

TEST(ShapeBuilderTest, PolylineChangedInPlaceHoldsTheEdgesOfOneBuiltWhole) {
  std::vector<Vector2> line;
  for (int i = 0; i < 60; ++i)
    line.emplace_back(-4.5f + 0.15f * static_cast<float>(i), -1.0f + 0.4f * std::sin(0.7f * static_cast<float>(i)));
  Line changed;
  changed.Build(line);
  auto at = [&](int i) { return line.begin() + i; };
  struct Change {
    const char* name;
    std::function<void()> apply;
    int newFixtures;  // -1: not counted
  };
  const Change changes[] = {
      {"one point moves", [&] { line[30].y += 0.3f; }, 0},
      {"a span grows, with a point to weld",
       [&] { line.insert(at(12), {{-2.66f, -1.5f}, {-2.64f, -1.6f}, {-2.62f, -1.5f}, {-2.619f, -1.5f}}); }, 6},
      {"a span shrinks", [&] { line.erase(at(20), at(33)); }, 0},
      {"the first point", [&] { line.front().y += 0.2f; }, 0},
      {"the last point", [&] { line.back().x += 0.1f; }, 0},
      {"the second and the second to last", [&] { line[1].y -= 0.1f, line[line.size() - 2].y -= 0.1f; }, 0},
      {"down to one segment", [&] { line.erase(at(1), line.end() - 1); }, 0},
      {"back to many", [&] {
         for (int i = 1; i < 40; ++i) line.insert(line.end() - 1, {-4.5f + 0.2f * static_cast<float>(i), -2.0f});
       }, -1},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::vector<b2Fixture*> before = changed.fixtures;
    change.apply();
    ASSERT_TRUE(changed.Update(line));
    Line whole;
    whole.Build(line);
    EXPECT_EQ(changed.Edges(), whole.Edges());
    if (change.newFixtures >= 0) {
      const auto fresh = std::count_if(changed.fixtures.begin(), changed.fixtures.end(), [&](b2Fixture* f) {
        return std::find(before.begin(), before.end(), f) == before.end();
      });
      EXPECT_EQ(fresh, change.newFixtures);
    }
  }
  // A loop is left to a whole build.
  line.push_back(line.front());
  EXPECT_FALSE(changed.Update(line));
}

}  // namespace
}  // namespace ws
