// Ray casts against one mesh: the spray aims at the hit point and paints at
// the hit's texture coordinate.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/physics3d/Physics3D.h"

namespace ws::test {
namespace {

// A 2 x 2 quad in its local xy plane, uv (0, 0) at the lower left.
std::shared_ptr<Mesh> Quad() {
  auto mesh = std::make_shared<Mesh>();
  const std::vector<Vector3> v{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const std::vector<Vector2> uv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Both triangles run counterclockwise seen from local +z, so the winding gives a normal along
  // +z. Rays travelling along +z in the cases below therefore meet the quad from its back.
  const std::vector<int> tri{0, 1, 2, 0, 2, 3};
  mesh->SetVertices(v);
  mesh->SetUVs(0, uv);
  // The second channel repeats the first, so a hit on this mesh must report equal textureCoord and
  // textureCoord2.
  mesh->SetUVs(1, uv);
  mesh->SetTriangles(tri);
  return mesh;
}

class MeshColliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& o = scene.CreateObject("Target");
    collider = &o.AddComponent<MeshCollider>();
    collider->sharedMesh = Quad();
  }
  // Must stay above scene, which is constructed from it: members are built in this order and
  // destroyed in reverse.
  ManualClock clock;
  Scene scene{clock};
  MeshCollider* collider;
};

TEST_F(MeshColliderTest, RayHitsTheQuadAtTheRightUvAndMissesOutside) {
  struct Case {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    float scale;
    Ray ray;
    float maxDistance;
    bool hits;
    Vector2 uv;
    float distance;
  };
  const Quaternion none(1, 0, 0, 0);
  // The half turn sends local x to -x. World x 0.5 is then local -0.5, and u is (-0.5 + 1) / 2 =
  // 0.25.
  const Quaternion flipped = glm::angleAxis(kPi, Vector3(0, 1, 0));  // seen from its back
  // Expected uv is (local + 1) / 2 and distance is in world units, whatever the length of the
  // direction. In the scaled row world 1 over scale 2 is local 0.5, so uv is 0.75, and the
  // direction of length 3 still gives 5. The slanted ray reaches z 4 at x 1, the very edge of the
  // quad, after sqrt(1 + 16) = 4.1231.
  const Case cases[] = {
      {"centre", {0, 0, 5}, none, 1, {{0, 0, 0}, {0, 0, 1}}, 100, true, {0.5f, 0.5f}, 5},
      {"upper right, scaled", {0, 0, 5}, none, 2, {{1, 1, 0}, {0, 0, 3}}, 100, true, {0.75f, 0.75f}, 5},
      {"lower left, from behind", {0, 0, 5}, none, 1, {{-0.5f, -0.8f, 10}, {0, 0, -1}}, 100, true, {0.25f, 0.1f}, 5},
      {"turned about y", {0, 0, 5}, flipped, 1, {{0.5f, 0, 0}, {0, 0, 1}}, 100, true, {0.25f, 0.5f}, 5},
      {"slanted", {0, 0, 4}, none, 1, {{0, 0, 0}, {0.75f, 0, 3}}, 100, true, {1.0f, 0.5f} , 4.1231f},
      {"beside", {0, 0, 5}, none, 1, {{1.2f, 0, 0}, {0, 0, 1}}, 100, false, {}, 0},
      {"behind the origin", {0, 0, -5}, none, 1, {{0, 0, 0}, {0, 0, 1}}, 100, false, {}, 0},
      {"out of reach", {0, 0, 5}, none, 1, {{0, 0, 0}, {0, 0, 1}}, 4.9f, false, {}, 0},
      {"parallel", {0, 0, 5}, none, 1, {{0, 0, 5}, {1, 0, 0}}, 100, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = collider->transform();
    t.SetPosition(c.position);
    t.SetRotation(c.rotation);
    t.localScale = Vector3(c.scale);
    RaycastHit hit;
    ASSERT_EQ(collider->Raycast(c.ray, hit, c.maxDistance), c.hits);
    if (!c.hits) continue;
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
    EXPECT_EQ(hit.textureCoord2, hit.textureCoord);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // GetPoint(0) is the ray's origin. The direction is normalized here because some rows give it
    // a length other than 1.
    const Vector3 expected = c.ray.GetPoint(0) + glm::normalize(c.ray.direction) * c.distance;
    EXPECT_NEAR(glm::distance(hit.point, expected), 0, 1e-3f);
    // The sign is left open here, since rays come from both sides; the dot product below settles
    // it.
    EXPECT_NEAR(std::abs(hit.normal.z), 1, 1e-4f);
    EXPECT_LT(glm::dot(hit.normal, c.ray.direction), 0);  // faces the ray
    EXPECT_NEAR(hit.barycentricCoordinate.x + hit.barycentricCoordinate.y + hit.barycentricCoordinate.z, 1, 1e-5f);
  }
}

TEST_F(MeshColliderTest, ClosestOfSeveralLayersAndNothingWhenOff) {
  // A second quad in front of the first, in the same mesh.
  Mesh& m = *collider->sharedMesh;
  // The index reaches only the four original vertices; their copies become 4 to 7, one unit nearer
  // the ray's origin.
  for (int i = 0; i < 4; ++i) m.vertices.push_back(m.vertices[static_cast<size_t>(i)] + Vector3(0, 0, -1));
  // One uv for the whole front quad, so 0.1 in the result proves which layer was hit wherever the
  // ray lands.
  for (int i = 0; i < 4; ++i) m.uv.push_back(Vector2(0.1f));
  // Shifted by 4 to use the copied vertices. These become triangles 2 and 3, hence the check on
  // triangleIndex below.
  for (int i = 0; i < 6; ++i) m.triangles.push_back(m.triangles[static_cast<size_t>(i)] + 4);
  m.uv2.clear();  // a missing channel reads as zero
  collider->transform().SetPosition({0, 0, 5});

  RaycastHit hit;
  ASSERT_TRUE(collider->Raycast({{0.2f, 0.3f, 0}, {0, 0, 1}}, hit, 100));
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  EXPECT_GE(hit.triangleIndex, 2);
  EXPECT_NEAR(hit.textureCoord.x, 0.1f, 1e-5f);
  EXPECT_EQ(hit.textureCoord2, Vector2(0));

  // Bad indices in the mesh are skipped, not read.
  m.triangles.push_back(99);
  // Completes the triangle 99, 0, 1, keeping the index count a multiple of three; the mesh has
  // only eight vertices.
  m.triangles.push_back(0);
  m.triangles.push_back(1);
  EXPECT_TRUE(collider->Raycast({{0.2f, 0.3f, 0}, {0, 0, 1}}, hit, 100));

  collider->SetEnabled(false);
  EXPECT_FALSE(collider->Raycast({{0.2f, 0.3f, 0}, {0, 0, 1}}, hit, 100));
  // Switched on again first, so that the last miss can come only from the absent mesh.
  collider->SetEnabled(true);
  collider->sharedMesh.reset();
  EXPECT_FALSE(collider->Raycast({{0.2f, 0.3f, 0}, {0, 0, 1}}, hit, 100));
}

}  // namespace
}  // namespace ws::test
