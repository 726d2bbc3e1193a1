#include "progress/WoodturningProductData.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "progress/RecordReader.h"

namespace ws {
namespace {
// The float's shortest decimal as a double, so 0.1f is written "0.1" and
// still reads back as exactly 0.1f.
double ShortestDouble(float f) {
  // The game never changes the C locale, so strtod reads fmt's point; the web's
  // C++ library has no floating-point from_chars.
  const std::string text = fmt::format("{}", f);
  return std::strtod(text.c_str(), nullptr);
}
}  // namespace

nlohmann::ordered_json WoodturningProductData::ToJson() const {
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (const Vector2& p : edges) points.push_back({{"x", ShortestDouble(p.x)}, {"y", ShortestDouble(p.y)}});
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["id"] = id;
  j["skinId"] = skinId;
  j["edges"] = std::move(points);
  return j;
}

std::string WoodturningProductData::Fault() const {
  if (edges.size() > kMaxEdgePoints) return fmt::format("an edge of {} points, at most {}", edges.size(), kMaxEdgePoints);
  for (size_t i = 0; i < edges.size(); ++i) {
    const Vector2 p = edges[i];
    // Written so that NaN fails too.
    const bool onLog = std::fabs(p.x) <= kLogHalfLength + kEdgeSlack && p.y >= -kEdgeSlack &&
                       p.y <= kLogRadius + kEdgeSlack;
    if (!onLog) return fmt::format("edge point {} ({}, {}) lies off the log", i, p.x, p.y);
  }
  return {};
}

void WoodturningProductData::ReadFrom(RecordReader& reader) {
  reader.Read("id", id);
  reader.Read("skinId", skinId);
  reader.Read("edges", edges);
}

}  // namespace ws
