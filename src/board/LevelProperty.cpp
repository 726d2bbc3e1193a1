/*
 * Turns JSON level files into checked level objects and paints their polygon layers into textures.
 * A folder load reads each file with a size limit, checks the nesting depth of the raw text,
 * parses it and lets one reader object per file copy the values over. The reader stops at the
 * first fault; the level is then dropped and the reason logged, so callers get either a complete
 * level or null. Painting is a separate step that needs a filled level and can be repeated,
 * because releasing the textures leaves the polygons alone.
 */
#include "board/LevelProperty.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "board/PolygonRasterizer.h"
#include "board/RouterPath.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "util/JsonNesting.h"

namespace ws {

namespace {

using nlohmann::json;

// A level nests six deep (root, layers, layer, polygons, polygon, point).
constexpr int kMaxNesting = 8;
// Share of the picture's larger side a point may lie beyond its box.
constexpr double kSlack = 0.01;

// Accepts 1 to 64 letters, digits, underscores or hyphens. The cast matters because isalnum is
// undefined for negative char values.
bool IsPlainName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

bool IsHexColour(const std::string& s) {
  return s.size() == 7 && s[0] == '#' &&
         std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Twice the enclosed area by the shoelace sum, positive for a counter-clockwise ring with y up.
// The unit square (0,0), (1,0), (1,1), (0,1) gives 2, and the same points reversed give -2.
double SignedArea2(const std::vector<Vector2>& ring) {
  double sum = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  }
  return sum;
}

// The sign of the cross product (b - a) x (c - a): 1 when c lies left of a-b, -1 when right, 0
// when collinear. For (0,0), (2,0), (1,1) the product is 2, so the result is 1.
int Orientation(Vector2 a, Vector2 b, Vector2 c) {
  const double v = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                   (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
  return (v > 0) - (v < 0);
}

// `p` on segment a-b, given the three are collinear.
bool Within(Vector2 a, Vector2 b, Vector2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// A true crossing has each segment's ends strictly on opposite sides of the other: (0,0)-(2,2) and
// (0,2)-(2,0) give signs 1, -1, -1, 1. The second test catches an end lying on the other segment,
// which also covers collinear overlap.
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d), o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && Within(a, b, c)) || (o2 == 0 && Within(a, b, d)) || (o3 == 0 && Within(c, d, a)) ||
         (o4 == 0 && Within(c, d, b));
}

// The first pair of edges that cross or touch (edge i runs from point i to i + 1),
// besides neighbours meeting at their shared point; none: false.
bool FindCrossing(const std::vector<Vector2>& ring, size_t& first, size_t& second) {
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = ring[i], b = ring[(i + 1) % n], c = ring[(i + 2) % n];
    // A neighbour folding back along this edge.
    if (Orientation(a, b, c) == 0 && glm::dot(b - a, c - b) < 0) {
      first = i, second = (i + 1) % n;
      return true;
    }
    // Edge i + 1 shares a point with edge i and was handled by the fold test above. Edges 0 and n
    // - 1 share point 0, so that pair is skipped too; their fold is tested when i is n - 1. The
    // cost grows with the square of the point count.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (SegmentsMeet(a, b, ring[j], ring[(j + 1) % n])) {
        first = i, second = j;
        return true;
      }
    }
  }
  return false;
}

// Counts the edges crossed by a ray from p towards +x; an odd number means inside. An edge counts
// only if exactly one end is above p.y, so a vertex at that height is not counted twice, and
// horizontal edges drop out before the division by their zero height. In the square from (0,0) to
// (4,4), the point (1,2) crosses only the side x = 4 and is inside.
bool Inside(const std::vector<Vector2>& ring, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Vector2 a = ring[i], b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) &&
        p.x < static_cast<double>(b.x - a.x) * (p.y - a.y) / (static_cast<double>(b.y) - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// Reads one level; the first fault found is its reason for refusing the file.
class LevelReader {
 public:
  std::string why;

  // Returns false so that callers can refuse and leave in one statement. The reason is worded to
  // follow the file name in the log line.
  bool Fail(std::string reason) {
    if (why.empty()) why = std::move(reason);
    return false;
  }

  // The order matters: the size sets the box that the center and all points are tested against,
  // and the outline check needs both size and center. Each contains test comes before its []
  // because a const json must not be indexed with an absent key. On failure the level is left
  // partly filled.
  bool Read(const json& root, LevelProperty& level) {
    if (!root.is_object()) return Fail("is not a JSON object");
    if (!root.contains("id") || !root["id"].is_string()) return Fail("has no id text");
    level.id = root["id"].get<std::string>();
    if (!IsPlainName(level.id)) return Fail("has an id that is not a plain name");
    glm::dvec2 size, center;
    if (!root.contains("spriteSize") || !Pair(root["spriteSize"], size))
      return Fail("has no spriteSize pair of finite numbers");
    for (double side : {size.x, size.y})
      if (!(side >= LevelProperty::kMinSpriteSide && side <= LevelProperty::kMaxSpriteSide))
        return Fail(fmt::format("has a spriteSize side of {} ({} to {} allowed)", side, LevelProperty::kMinSpriteSide,
                                LevelProperty::kMaxSpriteSide));
    level.spriteSize = Vector2(size);
    // The picture is centred on the origin. A size of 200 by 100 gives half sides 100 and 50 and a
    // slack of 2 on both axes, so x may reach 102 and y 52.
    half_ = size * 0.5;
    slack_ = kSlack * std::max(size.x, size.y);
    if (!root.contains("center") || !Pair(root["center"], center)) return Fail("has no center pair of finite numbers");
    if (!InPicture(center)) return Fail("has its center outside the picture");
    level.center = Vector2(center);
    if (!Outline(root, level)) return false;
    return Layers(root, "layers", true, true, level.maskPolygons, &level.maskColors) &&
           Layers(root, "shadows", false, false, level.shadowPolygons, nullptr) &&
           Layers(root, "decor", false, true, level.decorPolygons, &level.decorColors);
  }

 private:
  // Checked in double precision: a number past a float's range is refused, never converted.
  static bool Pair(const json& j, glm::dvec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = glm::dvec2(j[0].get<double>(), j[1].get<double>());
    return std::isfinite(out.x) && std::isfinite(out.y);
  }

  bool InPicture(glm::dvec2 p) const { return std::abs(p.x) <= half_.x + slack_ && std::abs(p.y) <= half_.y + slack_; }

  // A ring of 3 to `maxPoints` points, each inside the picture; `where` names it.
  bool Ring(const json& list, size_t maxPoints, const std::string& where, std::vector<Vector2>& ring) {
    if (!list.is_array()) return Fail(where + " is not a list of points");
    if (list.size() < 3 || list.size() > maxPoints)
      return Fail(fmt::format("{} has {} points (3 to {} allowed)", where, list.size(), maxPoints));
    // The total runs over the outline and all layers of the file, and is checked before this ring
    // reserves memory.
    total_ += list.size();
    if (total_ > LevelProperty::kMaxPoints)
      return Fail(fmt::format("has more than {} points in all", LevelProperty::kMaxPoints));
    ring.clear();
    ring.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      glm::dvec2 p;
      if (!Pair(list[i], p)) return Fail(fmt::format("{}: point {} is not a pair of finite numbers", where, i));
      if (!InPicture(p)) return Fail(fmt::format("{}: point {} ({}, {}) lies outside the picture", where, i, p.x, p.y));
      ring.push_back(Vector2(p));
    }
    return true;
  }

  bool Outline(const json& root, LevelProperty& level) {
    if (!root.contains("points")) return Fail("has no outline points");
    std::vector<Vector2>& ring = level.points;
    if (!Ring(root["points"], LevelProperty::kMaxOutlinePoints, "the outline", ring)) return false;
    // A repeated closing point or a doubled point says nothing more.
    ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
    // unique compares only neighbours in the list, so the last point is compared with the first
    // here. A doubled point left in would make the edges on either side of it meet, and
    // FindCrossing would report them. The points A, A, B, A shrink to A, B and are refused below.
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    if (ring.size() < 3) return Fail("has fewer than 3 distinct outline points");
    // The stored outline ends up counter-clockwise whichever way the file lists it. A figure eight
    // with equal lobes also sums to zero and is refused here, before the crossing test.
    const double area = SignedArea2(ring);
    if (area == 0) return Fail("has an outline without area");
    if (area < 0) std::reverse(ring.begin(), ring.end());
    size_t a, b;
    // The edge numbers count along the cleaned and perhaps reversed ring, so they can differ from
    // the order in the file.
    if (FindCrossing(ring, a, b)) return Fail(fmt::format("has an outline that crosses itself (edges {} and {})", a, b));
    if (!Inside(ring, level.center))
      return Fail(fmt::format("has its center ({}, {}) outside the outline", level.center.x, level.center.y));
    const std::vector<Vector2> shape = RouterPath::ShapePoints(ring, level.TargetScale());
    if (shape.size() < 4) return Fail("has an outline too small for the router to go round");
    Vector2 entry;
    int edge;
    // Only whether the entry line meets the shape matters here; the point and edge found are
    // discarded.
    if (!RouterPath::FindIntersection(shape, RouterPath::EntryStart(LevelProperty::kBoardSide), Vector2(0), entry, edge))
      return Fail("has an outline the entry line from above its centre never meets");
    return true;
  }

  // The list `key` of layer objects, each with "polygons" (and "color" when `coloured`).
  bool Layers(const json& root, const char* key, bool required, bool coloured, std::vector<LevelPolygons>& out,
              std::vector<Color>* colours) {
    // An absent optional list leaves its output empty and counts as success. A list that is
    // present but has no entries passes even when required.
    if (!root.contains(key)) return required ? Fail(fmt::format("has no list \"{}\"", key)) : true;
    const json& list = root[key];
    if (!list.is_array()) return Fail(fmt::format("has \"{}\" that is not a list", key));
    if (list.size() > LevelProperty::kMaxLayers)
      return Fail(fmt::format("has {} entries in \"{}\" (at most {})", list.size(), key, LevelProperty::kMaxLayers));
    for (size_t i = 0; i < list.size(); ++i) {
      const json& layer = list[i];
      const std::string where = fmt::format("{} {}", key, i);
      if (!layer.is_object()) return Fail(where + " is not an object");
      if (coloured) {
        if (!layer.contains("color") || !layer["color"].is_string() || !IsHexColour(layer["color"].get<std::string>()))
          return Fail(where + " has no colour of the form #RRGGBB");
        // One colour and one polygon list are added per layer, so both vectors share the same
        // index. Callers that ask for colours must pass a vector.
        colours->push_back(ColorFromHex(layer["color"].get<std::string>().c_str()));
      }
      if (!layer.contains("polygons") || !layer["polygons"].is_array() || layer["polygons"].empty())
        return Fail(where + " has no polygons");
      const json& polygons = layer["polygons"];
      if (polygons.size() > LevelProperty::kMaxPolygonsPerLayer)
        return Fail(fmt::format("{} has {} polygons (at most {})", where, polygons.size(),
                                LevelProperty::kMaxPolygonsPerLayer));
      LevelPolygons& rings = out.emplace_back();
      for (size_t p = 0; p < polygons.size(); ++p) {
        std::vector<Vector2>& ring = rings.emplace_back();
        if (!Ring(polygons[p], LevelProperty::kMaxPolygonPoints, fmt::format("{} polygon {}", where, p), ring))
          return false;
        // All rings of a layer are turned counter-clockwise, so the winding used in the file
        // carries no meaning.
        if (SignedArea2(ring) < 0) std::reverse(ring.begin(), ring.end());
      }
    }
    return true;
  }

  glm::dvec2 half_{0};
  double slack_ = 0;
  size_t total_ = 0;
};

}  // namespace

// The picture's longer side comes out kTargetSpan long: at 200 by 100 the scale is kTargetSpan /
// 200, and the shorter side spans half of that.
float LevelProperty::TargetScale() const { return kTargetSpan / std::max(spriteSize.x, spriteSize.y); }

void LevelProperty::BuildTextures(int textureSize) {
  const int size = std::max(1, textureSize);
  const float scale = TargetScale();
  PolygonRasterizer rasterizer;
  LevelPolygons texels;
  auto make = [&](const LevelPolygons& polygons, Color colour, const std::string& name) {
    // Board-centred units to texels of the paint space (the far edge in row 0).
    texels.assign(polygons.begin(), polygons.end());
    // Dividing by kBoardSide and adding 0.5 maps the board to 0 to 1, and y is subtracted because
    // rows count down from the far edge. With size 512, the origin lands on (256, 256), and a
    // scaled point at half of kBoardSide on both axes lands on (512, 0).
    for (std::vector<Vector2>& ring : texels)
      for (Vector2& p : ring)
        p = Vector2((scale * p.x / kBoardSide + 0.5f) * static_cast<float>(size),
                    (0.5f - scale * p.y / kBoardSide) * static_cast<float>(size));
    auto texture = std::make_shared<Texture2D>(size, size);
    texture->name = name;
    rasterizer.Fill(texels, ToColor32(colour), *texture);
    texture->Apply();
    return texture;
  };
  // Without this a second call would append to the old textures, and texture i would no longer
  // belong to layer i.
  ReleaseTextures();
  for (size_t i = 0; i < maskPolygons.size(); ++i)
    maskTextures.push_back(make(maskPolygons[i], Color(1), fmt::format("{}_mask_{}", id, i)));
  for (size_t i = 0; i < shadowPolygons.size(); ++i)
    shadowTextures.push_back(make(shadowPolygons[i], Color(0, 0, 0, 1), fmt::format("{}_shadow_{}", id, i)));
  for (size_t i = 0; i < decorPolygons.size(); ++i)
    decorTextures.push_back(make(decorPolygons[i], decorColors[i], fmt::format("{}_decor_{}", id, i)));
}

void LevelProperty::ReleaseTextures() {
  maskTextures.clear();
  shadowTextures.clear();
  decorTextures.clear();
}

std::shared_ptr<LevelProperty> LevelProperty::Load(const std::filesystem::path& file) {
  std::string error;
  const auto text = BoundedFile::Read(file, kMaxFileBytes, error);
  if (!text) {
    log::warn("LevelProperty: {} {}; level refused", file.string(), error);
    return nullptr;
  }
  return Parse(*text, file.string());
}

// Looks at this folder only, not below it, and matches the extension exactly. Directory order is
// unspecified, so the paths are sorted to give a stable level order; as text, level10.json comes
// before level2.json. A refused file is skipped and the others still load.
std::vector<std::shared_ptr<const LevelProperty>> LevelProperty::LoadFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) log::warn("LevelProperty: the level folder {} cannot be read ({}); no levels from it", folder.string(), ec.message());
  std::sort(files.begin(), files.end());
  std::vector<std::shared_ptr<const LevelProperty>> levels;
  for (const auto& file : files)
    if (auto level = Load(file)) levels.push_back(std::move(level));
  return levels;
}

std::shared_ptr<LevelProperty> LevelProperty::Parse(std::string_view text, std::string_view source) {
  if (JsonNestsDeeperThan(text, kMaxNesting)) {
    log::warn("LevelProperty: {} nests deeper than a level does; level refused", source);
    return nullptr;
  }
  // The false argument turns parse exceptions off; a syntax error comes back as a discarded value
  // instead.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    log::warn("LevelProperty: {} does not parse as JSON; level refused", source);
    return nullptr;
  }
  auto level = std::make_shared<LevelProperty>();
  LevelReader reader;
  if (!reader.Read(root, *level)) {
    log::warn("LevelProperty: {} {}; level refused", source, reader.why);
    return nullptr;
  }
  return level;
}

}  // namespace ws
