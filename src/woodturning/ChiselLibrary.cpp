/*
 * Turns a JSON list of chisels into checked definitions and into templates that build the matching
 * scene objects. Load reads the file and hands its text to Parse, which drops a bad entry by
 * itself and keeps the others. The templates are made in one pass once the definitions are
 * complete, so both lists have the same order. Lookups scan those lists and return pointers into
 * them, so a result must not outlive the library.
 */
#include "woodturning/ChiselLibrary.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/physics2d/Physics2D.h"
#include "woodturning/Chisel.h"

namespace ws {

namespace {

constexpr size_t kMaxBladePoints = 256;

// Fills `out` before the range check, so on false it may already hold the rejected value; callers
// have to go by the result. Both coordinates must lie strictly between -100 and 100.
bool ReadPoint(const nlohmann::json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y) && std::abs(out.x) < 100 && std::abs(out.y) < 100;
}

// Convex and counter-clockwise (collinear points allowed), with some area.
bool IsConvexCcw(const std::vector<Vector2>& p) {
  const size_t n = p.size();
  if (n < 3) return false;
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    const Vector2 ab = b - a, bc = c - b;
    // A negative cross product is a right turn. Collinear points pass: (0,0), (1,0), (2,0) gives
    // 1*0 - 0*1 = 0.
    if (ab.x * bc.y - ab.y * bc.x < -1e-6f) return false;
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area, 2 for a counter-clockwise unit square. This rejects outlines
  // folded flat onto a line, which pass every turn test above.
  return area > 1e-6f;
}

}  // namespace

ChiselLibrary ChiselLibrary::Load(const std::filesystem::path& file) {
  std::string error;
  const auto text = BoundedFile::Read(file, kMaxFileBytes, error);
  if (!text) {
    log::warn("ChiselLibrary: {} {}; no chisels", file.string(), error);
    return {};
  }
  return Parse(*text, file.string());
}

ChiselLibrary ChiselLibrary::Parse(std::string_view text, std::string_view source) {
  ChiselLibrary lib;
  // With these arguments a syntax error comes back as a discarded value instead of an exception.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("chisels") || !root["chisels"].is_array()) {
    log::warn("ChiselLibrary: {} is not a chisel list; no chisels", source);
    return lib;
  }
  for (const auto& c : root["chisels"]) {
    Definition d;
    if (!c.is_object() || !c.contains("id") || !c["id"].is_string() || !c.contains("blades") ||
        !c["blades"].is_array() || c["blades"].empty()) {
      log::warn("ChiselLibrary: {}: a chisel without id or blades is skipped", source);
      continue;
    }
    d.id = c["id"].get<std::string>();
    bool ok = true;
    for (const auto& blade : c["blades"]) {
      std::vector<Vector2> points;
      if (!blade.is_array() || blade.size() > kMaxBladePoints) ok = false;
      for (size_t i = 0; ok && i < blade.size(); ++i) {
        Vector2 p;
        if (!ReadPoint(blade[i], p)) ok = false;
        points.push_back(p);
      }
      if (ok && !IsConvexCcw(points)) ok = false;
      // One bad blade rejects the whole chisel, so the remaining blades need no reading.
      if (!ok) break;
      d.blades.push_back(std::move(points));
    }
    if (c.contains("minClipRange") && !ReadPoint(c["minClipRange"], d.minClipRange)) ok = false;
    // An absent key keeps the default from Definition; a present one must be a finite number of at
    // least 0.
    for (auto [key, field] : {std::pair{"currentSpeed", &d.currentSpeed}, std::pair{"targetSpeed", &d.targetSpeed},
                              std::pair{"speedLerpParam", &d.speedLerpParam}}) {
      if (!c.contains(key)) continue;
      if (!c[key].is_number() || !std::isfinite(c[key].get<float>()) || c[key].get<float>() < 0) ok = false;
      else *field = c[key].get<float>();
    }
    if (!ok || d.minClipRange.x < 0 || d.minClipRange.y < 0) {
      log::warn("ChiselLibrary: {}: chisel '{}' has a bad blade or value and is skipped", source, d.id);
      continue;
    }
    // Only accepted chisels are searched, so a valid entry may still follow a rejected one with
    // the same id.
    if (lib.FindDefinition(d.id)) {
      log::warn("ChiselLibrary: {}: chisel '{}' is listed twice; the first stays", source, d.id);
      continue;
    }
    lib.definitions_.push_back(std::move(d));
  }
  for (const auto& d : lib.definitions_) lib.templates_.push_back({d.id, MakeTemplate(d)});
  return lib;
}

const ChiselTemplate* ChiselLibrary::Find(std::string_view id) const {
  for (const auto& t : templates_)
    if (t.id == id) return &t;
  return nullptr;
}

const ChiselLibrary::Definition* ChiselLibrary::FindDefinition(std::string_view id) const {
  for (const auto& d : definitions_)
    if (d.id == id) return &d;
  return nullptr;
}

Template ChiselLibrary::MakeTemplate(const Definition& definition) {
  // The lambda captures its own copy of the definition, so the template does not depend on the
  // library staying alive.
  return [definition](Scene& scene, Transform* parent) -> SceneObject& {
    SceneObject& root = scene.CreateObject("Chisel_" + definition.id, parent);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    body.gravityScale = 0;
    auto& chisel = root.AddComponent<Chisel>();
    chisel.id = definition.id;
    chisel.minClipRange = definition.minClipRange;
    chisel.currentSpeed = definition.currentSpeed;
    chisel.targetSpeed = definition.targetSpeed;
    chisel.speedLerpParam = definition.speedLerpParam;
    for (size_t i = 0; i < definition.blades.size(); ++i) {
      SceneObject& blade = scene.CreateObject("Blade" + std::to_string(i), &root.transform());
      auto& collider = blade.AddComponent<PolygonCollider2D>();
      collider.isTrigger = true;
      collider.SetPath(0, definition.blades[i]);
      chisel.polygonCollider2DSet.emplace_back(&collider);
    }
    return root;
  };
}

}  // namespace ws
