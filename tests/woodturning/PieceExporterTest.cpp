// A kept piece as a model file: the STL is a closed solid wound outwards at
// the lathe's size, the glTF carries the mesh and the picture over the wood.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/Clock.h"
#include "engine/Material.h"
#include "engine/PngCodec.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "woodturning/PieceExporter.h"
#include "woodturning/WoodShapeController.h"

namespace ws {
namespace {

// The two lists run in parallel: `normals[i]` belongs to `facets[i]`.
struct Stl {
  std::vector<std::array<Vector3, 3>> facets;
  std::vector<Vector3> normals;
};

// Reads binary STL: an 80 byte header, a 4 byte count, then 50 bytes a facet, so two facets make
// 184 bytes.
Stl ParseStl(const std::vector<uint8_t>& bytes) {
  Stl stl;
  EXPECT_GE(bytes.size(), 84u);
  // The function returns a value, so ASSERT cannot be used. EXPECT records the failure and this
  // return keeps the reads below within the buffer.
  if (bytes.size() < 84) return stl;
  uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  EXPECT_EQ(bytes.size(), 84u + 50u * count);
  // The second condition stops at the last whole facet if the count claims more than the bytes
  // hold.
  for (uint32_t i = 0; i < count && 84 + 50 * (i + 1) <= bytes.size(); ++i) {
    float f[12];
    // Twelve floats: the normal, then three corners. They are copied because the 50 byte stride
    // leaves most facets unaligned for direct reading.
    std::memcpy(f, bytes.data() + 84 + 50 * i, sizeof f);
    stl.normals.emplace_back(f[0], f[1], f[2]);
    stl.facets.push_back({Vector3(f[3], f[4], f[5]), Vector3(f[6], f[7], f[8]), Vector3(f[9], f[10], f[11])});
  }
  return stl;
}

// Compares corners bit for bit, so neighbouring facets must store exactly the same floats; even 0
// and -0 count as different points.
std::array<uint32_t, 3> Bits(const Vector3& p) {
  return {std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y), std::bit_cast<uint32_t>(p.z)};
}

// Closed and consistently wound: every directed edge appears once and its reverse once.
void ExpectClosedOutwardSolid(const Stl& stl) {
  ASSERT_FALSE(stl.facets.empty());
  using Corner = std::array<uint32_t, 3>;
  // Counts each edge by direction. In a closed solid the neighbour runs a shared edge the other
  // way, so a missing reverse is a hole and a count of 2 is a flipped or doubled facet.
  std::map<std::pair<Corner, Corner>, int> directed;
  double volume6 = 0;
  for (size_t i = 0; i < stl.facets.size(); ++i) {
    const auto& f = stl.facets[i];
    for (int k = 0; k < 3; ++k) ++directed[{Bits(f[static_cast<size_t>(k)]), Bits(f[static_cast<size_t>((k + 1) % 3)])}];
    const glm::dvec3 a(f[0]), b(f[1]), c(f[2]);
    // Sums six times the signed volume between each facet and the origin. The total is positive
    // when a closed surface is wound outwards and negative when it is inside out.
    volume6 += glm::dot(a, glm::cross(b, c));
    // A facet without area has no direction to normalise, so the result is not a number and the
    // check below fails for it too.
    const glm::dvec3 n = glm::normalize(glm::cross(b - a, c - a));
    ASSERT_NEAR(glm::dot(n, glm::dvec3(stl.normals[i])), 1.0, 1e-4) << "facet " << i << " normal follows its winding";
  }
  int open = 0, doubled = 0;
  for (const auto& [edge, count] : directed) {
    if (count > 1) ++doubled;
    if (!directed.count({edge.second, edge.first})) ++open;
  }
  EXPECT_EQ(open, 0) << "edges with no facet on the other side";
  EXPECT_EQ(doubled, 0) << "edges two facets run the same way";
  EXPECT_GT(volume6, 0) << "facets face outwards";
}

// Takes the edge from the real shape controller, so the tests follow its own starting shape. The
// edge is returned by value because the scene ends with this function.
std::vector<Vector2> FreshLogEdge() {
  ManualClock clock;
  Scene scene{clock};
  auto& wood = scene.CreateObject("Log").AddComponent<WoodShapeController>();
  wood.width = 7.5f;
  wood.height = 1.8f;
  wood.InitOrResetState();
  return wood.Edge();
}

TEST(PieceExporterTest, StlIsAClosedSolidWoundOutwards) {
  // A profile of position along the axis and radius, with the radius rising and falling so that
  // facets slope both ways.
  const std::vector<Vector2> vase{{-3.75f, 1.0f}, {-2, 1.6f}, {0, 0.6f}, {2, 1.5f}, {3.75f, 0.8f}};
  struct Case {
    const char* name;
    std::vector<Vector2> edge;
  };
  const std::vector<Case> cases = {
      {"fresh log", FreshLogEdge()},
      {"vase", vase},
      {"waist cut to the axis", {{-3, 1}, {-1, 1}, {0, 0}, {1, 1}, {3, 1}}},
      {"pointed end on the axis", {{-3, 0}, {0, 1.5f}, {3, 1}}},
      {"drawn right to left", {vase.rbegin(), vase.rend()}},
      {"repeated point", {{-3, 1}, {0, 1.2f}, {0, 1.2f}, {3, 1}}},
      {"two points", {{-1, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    // Names the failing shape. An ASSERT inside the helper ends only that helper, so the remaining
    // shapes are still tested.
    SCOPED_TRACE(c.name);
    ExpectClosedOutwardSolid(ParseStl(PieceExporter::ToStl(c.edge)));
  }
}

TEST(PieceExporterTest, StlIsInMillimetresWithTheFreshLog75Long) {
  const Stl stl = ParseStl(PieceExporter::ToStl(FreshLogEdge()));
  // Start values that the first corner replaces.
  float lo = INFINITY, hi = -INFINITY, radius = 0;
  for (const auto& f : stl.facets)
    for (const Vector3& p : f) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
      radius = std::max(radius, std::hypot(p.y, p.z));
    }
  // The log is 7.5 wide and 1.8 in radius in scene units, so one unit comes out as 10 mm: 75 long
  // and 18 in radius.
  EXPECT_FLOAT_EQ(hi - lo, 75.0f);
  EXPECT_NEAR(radius, 18.0f, 1e-3f);
}

TEST(PieceExporterTest, UnusableEdgesGiveNoModel) {
  const Texture2D picture(4, 4);
  // No points, a single point, and points that are not finite. Each has to give empty output in
  // both formats.
  const std::vector<std::vector<Vector2>> edges = {{}, {{0, 1}}, {{0, 1}, {NAN, 1}}, {{0, 1}, {INFINITY, 1}}};
  for (const auto& edge : edges) {
    EXPECT_TRUE(PieceExporter::ToStl(edge).empty());
    EXPECT_TRUE(PieceExporter::ToGlb(edge, picture).empty());
  }
}

TEST(PieceExporterTest, BaseColourIsThePaintOverTheWood) {
  Texture2D wood(2, 2);
  // The wood is one flat colour, so the result does not depend on where the 3 x 1 paint samples
  // it.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) wood.SetPixel32(x, y, Color32(200, 100, 50, 255));
  wood.filterMode = FilterMode::Point;
  Material material("Woodshop/Log");
  material.SetMainTexture(&wood);
  // Halves red only: 200 becomes 100 while green and blue stay.
  material.SetColor(Color(0.5f, 1, 1, 1));
  Texture2D paint(3, 1);
  paint.SetPixel32(0, 0, Color32(0, 0, 0, 0));
  paint.SetPixel32(1, 0, Color32(0, 0, 255, 255));
  paint.SetPixel32(2, 0, Color32(0, 0, 255, 128));

  const Texture2D out = PieceExporter::ComposeBaseColor(paint, &material);
  EXPECT_EQ(out.GetPixel32(0, 0), Color32(100, 100, 50, 255)) << "bare wood, tinted";
  EXPECT_EQ(out.GetPixel32(1, 0), Color32(0, 0, 255, 255)) << "opaque paint";
  const Color32 half = out.GetPixel32(2, 0);
  // Alpha 128 of 255 is about 0.502. Red is 100 x 0.498, about 50, and blue is 50 x 0.498 + 255 x
  // 0.502, about 153.
  EXPECT_NEAR(half.r, 50, 1);
  EXPECT_NEAR(half.b, 153, 1);
  EXPECT_EQ(half.a, 255);
  // Without a material, bare places come out white.
  EXPECT_EQ(PieceExporter::ComposeBaseColor(paint, nullptr).GetPixel32(0, 0), Color32(255, 255, 255, 255));
}

TEST(PieceExporterTest, GlbHoldsTheTurnedMeshAndItsPicture) {
  Texture2D picture(4, 2);
  // Rows count from the bottom, so y = 1 is the upper row of this picture. A single marked texel
  // reveals any flip on the way through the file.
  picture.SetPixel32(0, 1, Color32(9, 8, 7, 255));  // the top-left texel
  const std::vector<uint8_t> glb = PieceExporter::ToGlb(FreshLogEdge(), picture);
  ASSERT_FALSE(glb.empty());

  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  // Loads with an independent reader, so the file has to be well-formed glTF and not just match
  // the exporter's own idea of it.
  ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn, glb.data(), static_cast<unsigned>(glb.size())))
      << err;
  ASSERT_EQ(model.meshes.size(), 1u);
  const tinygltf::Primitive& primitive = model.meshes[0].primitives.at(0);
  const tinygltf::Accessor& position = model.accessors.at(static_cast<size_t>(primitive.attributes.at("POSITION")));
  EXPECT_EQ(position.count, 51u * FreshLogEdge().size() + 104u) << "the lathe mesh, as the builder makes it";
  // The same log 7.5 units long as in the STL, but glTF measures in metres, so a unit is 0.01
  // here.
  EXPECT_NEAR(position.maxValues[0] - position.minValues[0], 0.075, 1e-6) << "75 mm, in metres";
  const tinygltf::Image& image = model.images.at(0);
  EXPECT_EQ(image.mimeType, "image/png");
  const tinygltf::BufferView& view = model.bufferViews.at(static_cast<size_t>(image.bufferView));
  // Views the PNG inside the model's own buffer without copying, so `model` must outlive it.
  const std::span<const uint8_t> png(model.buffers[0].data.data() + view.byteOffset, view.byteLength);
  const PngImage decoded = PngCodec::Decode(png);
  ASSERT_EQ(decoded.width, 4);
  // Index 4 is the first texel of the second row at width 4, the place where (0, 1) was set, so
  // decoding gives the rows back in the same order.
  EXPECT_EQ(decoded.pixels[4], Color32(9, 8, 7, 255));
  EXPECT_EQ(model.materials.at(0).pbrMetallicRoughness.baseColorTexture.index, 0);
}

}  // namespace
}  // namespace ws
