/*
 * Turns JSON outline files into factories that build a target's scene objects. LoadCollection
 * reads a list of names and calls LoadTarget for each; that reads one file and hands its text to
 * ParseTarget, which checks the id and points and ends in MakeTemplate. A failure costs a warning
 * and gives a null target, or a collection without that entry. The two outline meshes are built
 * once, when a target is loaded, and are shared by the objects its factory makes.
 */
#include "woodturning/TargetLibrary.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/physics2d/Physics2D.h"
#include "woodturning/PatternContructor.h"

namespace ws {

namespace {

// Slack for points on the log's border, so that a rounding error in the data does not put them off
// the log.
constexpr float kTolerance = 1e-3f;
constexpr float kLineHalfWidth = 0.022f;

// LoadCollection puts the name into a file path, so dots, slashes and spaces are refused:
// "vase_01" passes, "../vase" does not. The cast is needed because isalnum is undefined for
// negative char values.
bool IsPlainName(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// The target's drawing for one half of the log: the inside tinted, the
// outline dashed, as vertex colours (white at two strengths). `mirror` puts it
// above the axis.
std::shared_ptr<Mesh> OutlineMesh(const std::vector<Vector2>& points, bool mirror) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<int> triangles;
  // Outline points lie at or below the axis, give or take the tolerance, so a sign of -1 lifts
  // them above it: y = -1.2 is drawn at 1.2.
  const float sign = mirror ? -1.0f : 1.0f;
  const Color fill{1, 1, 1, 0.16f}, line{1, 1, 1, 0.95f};
  // Inside: a strip from the axis to each outline point.
  for (size_t i = 0; i < points.size(); ++i) {
    vertices.emplace_back(points[i].x, 0, 0);
    vertices.emplace_back(points[i].x, sign * points[i].y, 0);
    colors.push_back(fill);
    colors.push_back(fill);
    if (i > 0) {
      // Point i owns vertices v (on the axis) and v + 1 (on the outline), and the previous point v
      // - 2 and v - 1. For i = 1 the quad is 0, 2, 1 and 1, 2, 3.
      const int v = static_cast<int>(2 * i);
      triangles.insert(triangles.end(), {v - 2, v, v - 1, v - 1, v, v + 1});
    }
  }
  // Outline: dashes of kDash with gaps of kGap, measured along the outline.
  constexpr float kDash = 0.14f, kGap = 0.09f;
  // Length of the segments already walked. It carries the dash pattern round corners, so a dash
  // cut off by one segment goes on in the next.
  float along = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2 a = points[i - 1], b = points[i];
    const float len = glm::length(b - a);
    // A repeated point has no direction, and dividing by its length would give NaN vertices.
    if (len < 1e-6f) continue;
    const Vector2 d = (b - a) / len, n(-d.y * kLineHalfWidth, d.x * kLineHalfWidth);
    for (float t = 0; t < len;) {
      // Position within one dash and gap, 0.23 long together. At 0.30 along the outline the phase
      // is 0.07, so the dash has 0.07 left, and the step is that or the rest of the segment,
      // whichever is shorter.
      const float phase = std::fmod(along + t, kDash + kGap);
      // At least a tenth of a millimetre, so rounding in fmod can never stall the walk.
      const float step = std::max(1e-4f, std::min(len - t, phase < kDash ? kDash - phase : kDash + kGap - phase));
      if (phase < kDash) {
        const Vector2 p = a + d * t, q = a + d * (t + step);
        // Taken before the four corners are added, so it is the index of the first of them.
        const int v = static_cast<int>(vertices.size());
        for (const Vector2& c : {p + n, p - n, q + n, q - n}) {
          vertices.emplace_back(c.x, sign * c.y, 0);
          colors.push_back(line);
        }
        triangles.insert(triangles.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
      }
      t += step;
    }
    along += len;
  }
  mesh->SetVertices(vertices);
  mesh->SetColors(colors);
  mesh->SetTriangles(triangles);
  return mesh;
}

}  // namespace

std::shared_ptr<const PatternTemplate> TargetLibrary::LoadTarget(const std::filesystem::path& file, Limits limits) {
  std::string error;
  const auto text = BoundedFile::Read(file, kMaxFileBytes, error);
  if (!text) {
    log::warn("TargetLibrary: {} {}; target skipped", file.string(), error);
    return nullptr;
  }
  // The id defaults to the file name; pass it along through the source text.
  return ParseTarget(*text, file.string(), limits);
}

std::shared_ptr<const PatternTemplate> TargetLibrary::ParseTarget(std::string_view text, std::string_view source,
                                                                  Limits limits) {
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // the next test catches.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log::warn("TargetLibrary: {} does not parse as a target; skipped", source);
    return nullptr;
  }
  // Here `source` is read as a path: "targets/common/vase.json" gives "vase".
  std::string id = std::filesystem::path(source).stem().string();
  if (root.contains("id")) {
    if (!root["id"].is_string()) {
      log::warn("TargetLibrary: {} has an id that is not text; skipped", source);
      return nullptr;
    }
    id = root["id"].get<std::string>();
  }
  // Checked after both ways of getting an id, so a file name has to be plain too.
  if (!IsPlainName(id)) {
    log::warn("TargetLibrary: {} has an id that is not a plain name; skipped", source);
    return nullptr;
  }
  if (!root.contains("points") || !root["points"].is_array()) {
    log::warn("TargetLibrary: {} has no point list; skipped", source);
    return nullptr;
  }
  const auto& list = root["points"];
  if (list.size() < 3 || list.size() > kMaxPoints) {
    log::warn("TargetLibrary: {} has {} points (3 to {} needed); skipped", source, list.size(), kMaxPoints);
    return nullptr;
  }
  std::vector<Vector2> points;
  points.reserve(list.size());
  // With the default width of 7.5 this is 3.751.
  const float halfWidth = limits.width * 0.5f + kTolerance;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& p = list[i];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      log::warn("TargetLibrary: {}: point {} is not a pair of numbers; skipped", source, i);
      return nullptr;
    }
    const double x = p[0].get<double>(), y = p[1].get<double>();
    // NaN compares false with everything, so the range test below would let it through.
    if (!std::isfinite(x) || !std::isfinite(y)) {
      log::warn("TargetLibrary: {}: point {} is not finite; skipped", source, i);
      return nullptr;
    }
    if (std::abs(x) > halfWidth || y > kTolerance || y < -limits.height - kTolerance) {
      log::warn("TargetLibrary: {}: point {} ({}, {}) lies off the log; skipped", source, i, x, y);
      return nullptr;
    }
    points.emplace_back(static_cast<float>(x), static_cast<float>(y));
  }
  auto t = std::make_shared<PatternTemplate>();
  t->id = id;
  // Copied here because MakeTemplate takes the vector over on the next line; in the opposite order
  // this copy would be empty.
  t->points = points;
  t->create = MakeTemplate(id, std::move(points));
  return t;
}

PatternCollection TargetLibrary::LoadCollection(const std::filesystem::path& assetsDir, std::string_view listName,
                                                Limits limits) {
  PatternCollection collection;
  const auto listFile = assetsDir / "targets" / "collections.json";
  std::string error;
  const auto text = BoundedFile::Read(listFile, kMaxFileBytes, error);
  if (!text) {
    log::warn("TargetLibrary: {} {}; no targets", listFile.string(), error);
    return collection;
  }
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  const std::string key(listName);
  // The order of the tests matters: operator[] on a const json object needs the key to exist, so
  // contains comes before it.
  if (root.is_discarded() || !root.is_object() || !root.contains(key) || !root[key].is_array()) {
    log::warn("TargetLibrary: {} has no list '{}'; no targets", listFile.string(), key);
    return collection;
  }
  for (const auto& entry : root[key]) {
    if (!entry.is_string() || !IsPlainName(entry.get<std::string>())) {
      log::warn("TargetLibrary: {}: an entry of '{}' is not a plain name; skipped", listFile.string(), key);
      continue;
    }
    const auto file = assetsDir / "targets" / key / (entry.get<std::string>() + ".json");
    // A refused target leaves no gap, so a position in the collection can differ from the one in
    // the list. A name listed twice is loaded twice.
    if (auto t = LoadTarget(file, limits)) collection.patternContructors.push_back(std::move(t));
  }
  return collection;
}

Template TargetLibrary::MakeTemplate(std::string id, std::vector<Vector2> points) {
  // Both meshes are made before the points move into the lambda below.
  auto top = OutlineMesh(points, true);
  auto bot = OutlineMesh(points, false);
  // The lambda owns its id and points and shares the meshes, so it can run many times and after
  // this call has ended. A change to a mesh through one built object shows in the others.
  return [id = std::move(id), points = std::move(points), top, bot](Scene& scene, Transform* parent) -> SceneObject& {
    SceneObject& root = scene.CreateObject(id, parent);
    auto& pattern = root.AddComponent<PatternContructor>();
    pattern.id = id;
    SceneObject& colliderObject = scene.CreateObject("Collider", &root.transform());
    auto& collider = colliderObject.AddComponent<EdgeCollider2D>();
    collider.SetPoints(points);
    pattern.edgeCollider2D = &collider;
    // Captures by reference, which holds because it is used only within this call.
    auto drawing = [&](const char* name, const std::shared_ptr<Mesh>& mesh) -> MeshRenderer& {
      SceneObject& o = scene.CreateObject(name, &root.transform());
      o.AddComponent<MeshFilter>().mesh = mesh;
      return o.AddComponent<MeshRenderer>();
    };
    pattern.rendererTop = &drawing("Top", top);
    pattern.rendererBot = &drawing("Bot", bot);
    return root;
  };
}

}  // namespace ws
