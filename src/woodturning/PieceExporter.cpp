/*
 * Turns a lathe outline into the bytes of a textured binary glTF or a binary STL solid, with an
 * empty result on failure. Both exporters check the edge, build the same kind of mesh through
 * TurnedMesh and scale it so that the full log width comes out at logLengthMillimetres. The glTF
 * is in metres and keeps the doubled seam vertices, which carry different texture coordinates; the
 * STL is in millimetres and welds them into a closed surface. ComposeBaseColor flattens paint and
 * wood into one opaque texture of the kind ToGlb embeds.
 */
#include "woodturning/PieceExporter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/PngCodec.h"
#include "engine/Shader.h"
#include "woodturning/TurningMeshBuilder.h"

namespace ws {

namespace {

bool UsableEdge(std::span<const Vector2> edge) {
  if (edge.size() < 2) {
    log::warn("Piece export: the edge has {} points, a turned piece needs 2 or more", edge.size());
    return false;
  }
  for (const Vector2& p : edge)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      log::warn("Piece export: the edge holds a point that is not a finite number");
      return false;
    }
  return true;
}

Mesh TurnedMesh(std::span<const Vector2> edge, const PieceExportSize& size) {
  Mesh mesh;
  TurningMeshBuilder::BuildMesh(mesh, edge, Vector2(0.0f), size.logWidth, size.logHeight,
                                size.circumferenceSegmentCount);
  return mesh;
}

// Copies the value's raw bytes, so T must be free of padding: a Vector3 has to add exactly 12
// bytes for the STL record size to hold.
template <class T>
void Append(std::vector<uint8_t>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Appends `bytes` to the buffer on a 4-byte boundary as a new view; returns its index.
int AddView(tinygltf::Model& model, const void* bytes, size_t length, int target) {
  auto& data = model.buffers[0].data;
  // Rounds the size up to a multiple of 4: 5 becomes (5 + 3) & ~3 = 8, while 8 stays 8. The offset
  // below is read after this padding.
  data.resize((data.size() + 3) & ~size_t{3}, 0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  view.byteLength = length;
  view.target = target;
  const auto* p = static_cast<const uint8_t*>(bytes);
  data.insert(data.end(), p, p + length);
  model.bufferViews.push_back(view);
  return static_cast<int>(model.bufferViews.size()) - 1;
}

// `componentType` and `type` must describe T, since nothing checks them against it. The count is
// in elements, whereas the view's length is in bytes.
template <class T>
int AddAccessor(tinygltf::Model& model, const std::vector<T>& values, int componentType, int type, int target) {
  tinygltf::Accessor accessor;
  accessor.bufferView = AddView(model, values.data(), values.size() * sizeof(T), target);
  accessor.componentType = componentType;
  accessor.count = values.size();
  accessor.type = type;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size()) - 1;
}

// A float's bits (the web's C++ library has no std::bit_cast yet).
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Exact float identity for welding; -0 and +0 are one corner.
std::array<uint32_t, 3> Key(const Vector3& p) { return {Bits(p.x + 0.0f), Bits(p.y + 0.0f), Bits(p.z + 0.0f)}; }

}  // namespace

Texture2D PieceExporter::ComposeBaseColor(const Texture2D& paint, const Material* wood) {
  static const int stId = Shader::PropertyToID("_MainTex_ST");
  const Texture* woodTexture = wood ? wood->mainTexture() : nullptr;
  const Color tint = wood ? wood->color() : Color(1);
  // x and y scale the wood's coordinates and z and w shift them; the fallback leaves them
  // unchanged.
  const Vector4 st = wood && wood->HasVector(stId) ? wood->GetVector(stId) : Vector4(1, 1, 0, 0);
  Texture2D out(paint.width(), paint.height());
  auto texels = out.MutablePixels();
  const auto painted = paint.Pixels();
  for (int y = 0; y < paint.height(); ++y) {
    for (int x = 0; x < paint.width(); ++x) {
      const size_t i = static_cast<size_t>(y) * paint.width() + x;
      // Samples at the texel's centre: in a texture 4 wide, column 0 reads at 0.5 / 4 = 0.125.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(paint.width());
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(paint.height());
      Color base = tint;
      if (woodTexture) base = base * woodTexture->Sample(u * st.x + st.z, v * st.y + st.w);
      const Color p = ToColor(painted[i]);
      // Paint alpha 0 leaves the wood and 1 covers it: wood 0.2 under paint 0.6 at alpha 0.5 gives
      // 0.4. The blend has used up the alpha, so the result is made opaque.
      Color c = base + (p - base) * p.a;
      c.a = 1.0f;
      texels[i] = ToColor32(c);
    }
  }
  out.Apply();
  return out;
}

std::vector<uint8_t> PieceExporter::ToGlb(std::span<const Vector2> edge, const Texture2D& baseColor,
                                          const PieceExportSize& size) {
  if (!UsableEdge(edge)) return {};
  const Mesh mesh = TurnedMesh(edge, size);
  // Metres per scene unit: a length of 150 mm on a log 7.5 wide gives 0.15 / 7.5 = 0.02.
  const float metres = size.logLengthMillimetres / 1000.0f / size.logWidth;

  std::vector<Vector3> positions(mesh.vertices.size());
  std::vector<Vector3> normals(mesh.vertices.size());
  std::vector<Vector2> uvs(mesh.vertices.size());
  // glTF requires bounds on the position accessor. They are taken from the scaled floats that are
  // stored, so they match the data exactly.
  std::vector<double> lo(3, INFINITY), hi(3, -INFINITY);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3 p = mesh.vertices[i] * metres;
    positions[i] = p;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min<double>(lo[a], p[a]);
      hi[a] = std::max<double>(hi[a], p[a]);
    }
    // A ring whose neighbours coincide has no normal of its own: it faces away from the axis.
    Vector3 n = mesh.normals[i];
    if (glm::length(n) < 0.5f) {
      const float r = std::hypot(p.y, p.z);
      // A point on the axis has no outward direction either, so it gets +x; this also keeps
      // normalize below from dividing by zero.
      n = r > 0 ? Vector3(0.0f, p.y / r, p.z / r) : Vector3(1, 0, 0);
    }
    normals[i] = glm::normalize(n);
    // glTF reads textures from the top row down; ours start at the bottom.
    uvs[i] = Vector2(mesh.uv[i].x, 1.0f - mesh.uv[i].y);
  }
  std::vector<uint32_t> indices(mesh.triangles.begin(), mesh.triangles.end());
  const std::vector<uint8_t> png = PngCodec::Encode(baseColor.width(), baseColor.height(), baseColor.Pixels());
  if (png.empty()) return {};

  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "Woodshop";
  // AddView appends to buffer 0, so the buffer has to exist before the first accessor is added.
  model.buffers.emplace_back();
  const int position = AddAccessor(model, positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                   TINYGLTF_TARGET_ARRAY_BUFFER);
  model.accessors[static_cast<size_t>(position)].minValues = lo;
  model.accessors[static_cast<size_t>(position)].maxValues = hi;
  const int normal = AddAccessor(model, normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                 TINYGLTF_TARGET_ARRAY_BUFFER);
  const int uv = AddAccessor(model, uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                             TINYGLTF_TARGET_ARRAY_BUFFER);
  const int index = AddAccessor(model, indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);

  tinygltf::Image image;
  image.name = "paint";
  image.mimeType = "image/png";
  // Target 0, because the view holds an image and not vertex or index data.
  image.bufferView = AddView(model, png.data(), png.size(), 0);
  model.images.push_back(image);
  tinygltf::Sampler sampler;
  sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  // Clamping keeps linear filtering at a border from mixing in texels of the opposite border.
  sampler.wrapS = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
  sampler.wrapT = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
  model.samplers.push_back(sampler);
  tinygltf::Texture texture;
  // The zeros here and below are indices into the model's lists, each of which holds a single
  // entry of its kind.
  texture.source = 0;
  texture.sampler = 0;
  model.textures.push_back(texture);
  tinygltf::Material material;
  material.name = "turned wood";
  material.pbrMetallicRoughness.baseColorTexture.index = 0;
  material.pbrMetallicRoughness.metallicFactor = 0.0;
  material.pbrMetallicRoughness.roughnessFactor = 0.7;
  model.materials.push_back(material);

  tinygltf::Primitive primitive;
  primitive.attributes = {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}};
  primitive.indices = index;
  primitive.material = 0;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh gltfMesh;
  gltfMesh.name = "piece";
  gltfMesh.primitives.push_back(primitive);
  model.meshes.push_back(gltfMesh);
  tinygltf::Node node;
  node.name = "piece";
  node.mesh = 0;
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  std::ostringstream stream;
  tinygltf::TinyGLTF writer;
  // The last two arguments turn pretty-printing off and binary output on.
  if (!writer.WriteGltfSceneToStream(&model, stream, false, true)) {
    log::error("Piece export: the glTF writer failed");
    return {};
  }
  const std::string bytes = stream.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> PieceExporter::ToStl(std::span<const Vector2> edge, const PieceExportSize& size) {
  if (!UsableEdge(edge)) return {};
  const Mesh mesh = TurnedMesh(edge, size);
  const float millimetres = size.logLengthMillimetres / size.logWidth;
  const int n = size.circumferenceSegmentCount;
  const int ring = n + 1;
  const int sides = static_cast<int>(edge.size()) * ring;
  // After the side rings come the left centre, its n + 1 rim copies and then the right centre.
  // With 3 edge points and n = 4, the sides fill 0 to 14, the left centre is 15, its rim 16 to 20
  // and the right centre 21.
  const int rightCentre = sides + n + 2;

  // The mesh repeats column 0 as column n (the texture seam) and copies the end rings for
  // the caps; a closed solid shares those corners, so they are mapped back onto one vertex,
  // then every vertex is welded with its exact twins (rings on the axis, repeated points).
  auto corner = [&](int v) {
    // With n = 4 and 3 edge points, seam vertex 9 maps to 5, left rim copy 20 to 0 and right rim
    // copy 26 to 10.
    if (v < sides) return v % ring == n ? v - n : v;
    if (v == sides || v == rightCentre) return v;
    if (v < rightCentre) return (v - sides - 1) % n;
    return sides - ring + (v - rightCentre - 1) % n;
  };
  std::map<std::array<uint32_t, 3>, uint32_t> welded;
  std::vector<Vector3> corners;
  std::vector<uint32_t> vertexOf(mesh.vertices.size());
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    // The position is read from the mapped corner, since the seam's own copy may differ by
    // rounding and would then escape the exact match.
    const Vector3 p = mesh.vertices[static_cast<size_t>(corner(static_cast<int>(v)))] * millimetres;
    // The proposed index is the next free slot in `corners`; it is kept only when the point is
    // new, so map and list stay in step.
    const auto [it, added] = welded.try_emplace(Key(p), static_cast<uint32_t>(corners.size()));
    if (added) corners.push_back(p);
    vertexOf[v] = it->second;
  }
  std::vector<std::array<uint32_t, 3>> facets;
  facets.reserve(mesh.triangles.size() / 3);
  double volume6 = 0;
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const std::array<uint32_t, 3> f = {vertexOf[static_cast<size_t>(mesh.triangles[t])],
                                       vertexOf[static_cast<size_t>(mesh.triangles[t + 1])],
                                       vertexOf[static_cast<size_t>(mesh.triangles[t + 2])]};
    if (f[0] == f[1] || f[1] == f[2] || f[0] == f[2]) continue;  // collapsed onto the axis
    facets.push_back(f);
    const glm::dvec3 a(corners[f[0]]), b(corners[f[1]]), c(corners[f[2]]);
    // Sums six times the signed volume of the tetrahedra between the origin and each facet. The
    // total is positive when a closed surface is wound outwards.
    volume6 += glm::dot(a, glm::cross(b, c));
  }
  // An edge drawn right to left winds the whole surface inwards.
  const bool flip = volume6 < 0;

  std::vector<uint8_t> out;
  // 84 is the 80-byte header plus the 4-byte count; 50 is a 12-byte normal, three 12-byte corners
  // and 2 attribute bytes.
  out.reserve(84 + facets.size() * 50);
  std::array<char, 80> header{};
  // The text is 34 characters long and the rest of the header stays zero. It must not begin with
  // "solid", which marks a text STL.
  std::memcpy(header.data(), "Woodshop turned piece, millimetres", 34);
  out.insert(out.end(), header.begin(), header.end());
  Append(out, static_cast<uint32_t>(facets.size()));
  for (auto f : facets) {
    // Swapping two corners reverses the winding. It happens before the cross product, so the
    // stored normal turns along with it.
    if (flip) std::swap(f[1], f[2]);
    const glm::dvec3 a(corners[f[0]]), b(corners[f[1]]), c(corners[f[2]]);
    const glm::dvec3 cross = glm::cross(b - a, c - a);
    const double length = glm::length(cross);
    // A facet whose corners lie on one line has no direction, and a zero normal avoids the
    // division by zero.
    const Vector3 normal = length > 0 ? Vector3(cross / length) : Vector3(0.0f);
    Append(out, normal);
    for (uint32_t v : f) Append(out, corners[v]);
    Append(out, uint16_t{0});
  }
  return out;
}

}  // namespace ws
