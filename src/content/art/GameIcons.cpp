/*
 * Paints the game's icons in code, each on an IconPainter canvas that is turned into a texture at
 * the end. Fixed pictures are drawn from shapes on a 128-unit grid with y pointing up, while the
 * chisel and target icons are built from the geometry passed in and fitted to the canvas. The log
 * and table swatches sample a given texture through a paint function that also adds the light.
 * Shapes are painted back to front, so the order of the calls decides what covers what. Outline
 * widths come from OutlineFor and are already in pixels, unlike the grid's numbers.
 */
#include "content/art/GameIcons.h"

#include <algorithm>
#include <cmath>

#include "content/art/IconPainter.h"
#include "economy/Palette.h"

namespace ws {

namespace {

using Path = IconPainter::Path;

Color Hex(const char* h) { return ColorFromHex(h); }
const Color kSun = Palette::kSun;
const Color kSunDeep = Hex("#E9A21A");
const Color kTeal = Palette::kTeal;
const Color kTomato = Palette::kTomato;
const Color kCream = Hex("#FFF7EC");
const Color kSteel = Hex("#C9D1D8");
const Color kBrass = Hex("#D9A441");
const Color kWhite(1, 1, 1, 1);

// Positive angles turn counter-clockwise with y up: (1, 0) by 90 degrees gives (0, 1). A negative
// angle therefore leans an upright shape to the right.
Vector2 Rotate(Vector2 p, float deg) {
  const float a = deg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Icon drawings are written on a 128 grid and scaled.
struct Grid {
  // Pixels per grid unit: on a canvas 256 wide k is 2, and the grid's middle (64, 64) lands at
  // pixel (128, 128).
  float k;
  Vector2 operator()(float x, float y) const { return {x * k, y * k}; }
  // For lengths such as radii and stroke widths. An outline width must not pass through here, as
  // it would be scaled twice.
  float operator()(float v) const { return v * k; }
};

// Ten points, 36 degrees apart, alternate between the two radii. Starting at 90 degrees puts the
// first of the five tips straight up, and the ring runs counter-clockwise.
Path Star(Vector2 c, float outer, float inner) {
  Path p;
  for (int i = 0; i < 10; ++i) {
    const float a = (90 + 36 * i) * kDeg2Rad;
    const float r = i % 2 == 0 ? outer : inner;
    p.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
  return p;
}

Path Gear(Vector2 c, float outer, float inner, int teeth) {
  Path p;
  // The angle given to one tooth and its gap. With 8 teeth it is 45 degrees: the tooth's top spans
  // 0.36 * 45 = 16.2 degrees, its foot 27, and the remaining 18 are the valley to the next tooth.
  const float step = 360.0f / teeth;
  for (int i = 0; i < teeth; ++i) {
    const float a = i * step;
    // Tooth flanks slope a little, so the teeth read as teeth.
    const float at[4] = {a - 0.30f * step, a - 0.18f * step, a + 0.18f * step, a + 0.30f * step};
    const float r[4] = {inner, outer, outer, inner};
    for (int j = 0; j < 4; ++j)
      p.emplace_back(c.x + r[j] * std::cos(at[j] * kDeg2Rad), c.y + r[j] * std::sin(at[j] * kDeg2Rad));
  }
  return p;
}

// A wooden chest with brass bands and lock; open, its lid stands back and coins shine inside.
void DrawChest(IconPainter& ip, bool open, Grid g, float o) {
  const Color ink = GameIcons::Ink();
  const Color wood = Hex("#B5643C"), woodDark = Hex("#7A5232");
  if (open) {
    // The lid, the dark inside and the coins go first, because the body painted after them has to
    // stand in front.
    const Path lid = {g(18, 70), g(110, 70), g(102, 116), g(26, 116)};
    ip.FillOutlined(std::span(&lid, 1), woodDark, o, ink);
    const Path inside = IconPainter::RoundedRect(g(20, 60), g(108, 76), g(4));
    ip.Fill(std::span(&inside, 1), Hex("#3B2A22"));
    for (float x : {42.0f, 64.0f, 86.0f}) {
      const Path coin = IconPainter::Circle(g(x, 72), g(12));
      ip.FillOutlined(std::span(&coin, 1), kSun, o * 0.8f, ink);
    }
  }
  // Open, the body ends at 66 and covers the lower part of the coins, which reach from 60 to 84.
  // Closed, it rises to 74 so that the lid, starting at 66, overlaps it without a gap.
  const Path body = IconPainter::RoundedRect(g(14, 12), g(114, open ? 66 : 74), g(10));
  ip.FillOutlined(std::span(&body, 1), wood, o, ink);
  if (!open) {
    const Path lid = IconPainter::RoundedRect(g(12, 66), g(116, 104), g(18));
    ip.FillOutlined(std::span(&lid, 1), wood, o, ink);
    ip.Stroke(std::vector<Vector2>{g(20, 96), g(108, 96)}, g(4), Color(1, 1, 1, 0.25f));
  }
  // The bands run over the lid up to 104 when closed, but stop at the body's edge when open, since
  // the lid then stands behind.
  for (float x : {30.0f, 98.0f}) {
    const Path band = IconPainter::RoundedRect(g(x - 7, 12), g(x + 7, open ? 66 : 104), g(3));
    ip.FillOutlined(std::span(&band, 1), kBrass, o * 0.8f, ink);
  }
  // Closed, the lock straddles the lid's lower edge at 66; open, it sits wholly on the body.
  const Path lock = IconPainter::RoundedRect(g(52, open ? 40 : 52), g(76, open ? 62 : 78), g(5));
  ip.FillOutlined(std::span(&lock, 1), kSun, o * 0.8f, ink);
}

// A phone standing upright; shaking when `on`, greyed and struck through when not.
void DrawVibrate(IconPainter& ip, bool on, Grid g, float o) {
  const Color ink = GameIcons::Ink();
  if (on)
    for (float side : {1.0f, -1.0f}) {
      // A zigzag of five points on each side of the phone: on the right x swings between 108 and
      // 98 while y climbs from 36 to 92. The phone's body ends at 86, so the waves stay clear of
      // it.
      std::vector<Vector2> wave;
      for (int i = 0; i < 5; ++i) wave.push_back(g(64 + side * (i % 2 == 0 ? 44.0f : 34.0f), 36.0f + 14.0f * i));
      ip.StrokeOutlined(wave, g(7), kSun, o, ink);
    }
  const Path body = IconPainter::RoundedRect(g(42, 12), g(86, 116), g(12));
  ip.FillOutlined(std::span(&body, 1), on ? kTeal : Hex("#B9B1A9"), o, ink);
  const Path screen = IconPainter::RoundedRect(g(49, 30), g(79, 100), g(5));
  ip.FillOutlined(std::span(&screen, 1), kCream, o * 0.7f, ink);
  ip.FillCircle(g(64, 21), g(4), kCream);
  // Painted last, so the stroke crosses the whole phone.
  if (!on) ip.StrokeOutlined(std::vector<Vector2>{g(24, 24), g(104, 104)}, g(12), kTomato, o, ink);
}

// Draws one kind over the painter's canvas. There is no default case, so a new IconKind needs its
// own case here or its picture stays as the canvas began.
void DrawIcon(IconPainter& ip, IconKind kind, Grid g, float o) {
  const Color ink = GameIcons::Ink();
  switch (kind) {
    case IconKind::Coin: {
      const Path coin = IconPainter::Circle(g(64, 64), g(52));
      ip.FillOutlined(std::span(&coin, 1), kSun, o, ink);
      const Path rim = IconPainter::Circle(g(64, 64), g(38));
      ip.Stroke(rim, g(5), kSunDeep, true);
      const Path mark = Star(g(64, 63), g(20), g(9));
      ip.Fill(std::span(&mark, 1), kSunDeep);
      // A highlight at the upper left, on radius 45, between the rim line at 38 and the coin's
      // edge at 52.
      ip.Stroke(IconPainter::Arc(g(64, 64), g(45), 105, 160), g(5), Color(1, 1, 1, 0.7f));
      break;
    }
    case IconKind::Star: {
      Path star = Star(g(64, 60), g(56), g(25));
      // Stroke pieces along the star's edge fatten it and soften its tips. They are filled
      // together with the star as one shape under one outline.
      const auto round = IconPainter::StrokePieces(star, g(10), true);
      std::vector<Path> shape = round;
      shape.push_back(star);
      ip.FillOutlined(shape, kSun, o, ink);
      const Path shine = Star(g(60, 66), g(18), g(8));
      ip.Fill(std::span(&shine, 1), Color(1, 1, 1, 0.35f));
      break;
    }
    case IconKind::Lock: {
      Path shackle = IconPainter::Arc(g(64, 72), g(24), 0, 180);
      // The arc stops at y 72; these two points add straight legs down to 60. The body, painted
      // next, reaches up to 78 and hides their ends.
      shackle.insert(shackle.begin(), g(88, 60));
      shackle.push_back(g(40, 60));
      ip.StrokeOutlined(shackle, g(12), kSteel, o, ink);
      const Path body = IconPainter::RoundedRect(g(24, 12), g(104, 78), g(14));
      ip.FillOutlined(std::span(&body, 1), kSun, o, ink);
      const Path hole = IconPainter::Circle(g(64, 50), g(9));
      const Path slot = {g(60, 48), g(68, 48), g(71, 28), g(57, 28)};
      const Path key[2] = {hole, slot};
      ip.Fill(key, ink);
      break;
    }
    case IconKind::PlayAdvert: {
      const Path screen = IconPainter::RoundedRect(g(12, 24), g(116, 104), g(22));
      ip.FillOutlined(std::span(&screen, 1), kTomato, o, ink);
      const Path tri = {g(52, 44), g(88, 64), g(52, 84)};
      // The closed stroke round the triangle rounds its corners, and the triangle itself is added
      // to fill the middle.
      auto pieces = IconPainter::StrokePieces(tri, g(8), true);
      pieces.push_back(tri);
      ip.Fill(pieces, kWhite);
      break;
    }
    case IconKind::Settings: {
      const Path gear = Gear(g(64, 64), g(56), g(42), 8);
      ip.FillOutlined(std::span(&gear, 1), kTeal, o, ink);
      const Path hub = IconPainter::Circle(g(64, 64), g(18));
      ip.FillOutlined(std::span(&hub, 1), kCream, o, ink);
      break;
    }
    case IconKind::Home: {
      const Path body = IconPainter::RoundedRect(g(28, 12), g(100, 70), g(6));
      Path roof = {g(10, 62), g(64, 114), g(118, 62)};
      // The roof is listed left, top, right, which is clockwise with y up, so it is reversed
      // before its pieces join the other shapes. The star and the play triangle are already listed
      // counter-clockwise.
      IconPainter::MakeCounterClockwise(roof);
      auto roofPieces = IconPainter::StrokePieces(roof, g(8), true);
      roofPieces.push_back(roof);
      std::vector<Path> house = roofPieces;
      house.push_back(body);
      ip.FillOutlined(house, kCream, o, ink);
      // Walls and roof were filled in cream as one house. Only the roof pieces are now painted
      // over, and the ink line that follows draws the eaves between the two.
      ip.Fill(roofPieces, kTomato);
      ip.Stroke(std::vector<Vector2>{g(14, 62), g(114, 62)}, o, ink);
      const Path door = IconPainter::RoundedRect(g(54, 12), g(76, 44), g(5));
      ip.FillOutlined(std::span(&door, 1), kTeal, o * 0.7f, ink);
      break;
    }
    case IconKind::Reset: {
      const Path arc = IconPainter::Arc(g(64, 60), g(36), 75, 345);
      ip.StrokeOutlined(arc, g(16), kTeal, o, ink);
      // Arrow head at the end of the arc, pointing along its turn.
      const Vector2 end = arc.back();
      // The arc's last short segment gives the direction of travel at its end. At 345 degrees that
      // is mostly upwards, and the head is built around it.
      const Vector2 dir = glm::normalize(arc.back() - arc[arc.size() - 2]);
      const Vector2 side(-dir.y, dir.x);
      // The tip lies 24 units ahead of the arc's end and the base 4 behind it, so the head
      // overlaps the stroke. This order of points is clockwise, hence the call below.
      Path head = {end + dir * g(24), end - dir * g(4) - side * g(19), end - dir * g(4) + side * g(19)};
      IconPainter::MakeCounterClockwise(head);
      auto pieces = IconPainter::StrokePieces(head, g(4), true);
      pieces.push_back(head);
      ip.FillOutlined(pieces, kTeal, o, ink);
      break;
    }
    case IconKind::Check: {
      const Path check = {g(24, 66), g(52, 36), g(104, 92)};
      ip.StrokeOutlined(check, g(22), kTeal, o, ink);
      ip.Stroke(std::vector<Vector2>{g(28, 70), g(52, 44)}, g(4), Color(1, 1, 1, 0.35f));
      break;
    }
    case IconKind::Calendar: {
      const Path page = IconPainter::RoundedRect(g(16, 12), g(112, 104), g(14));
      ip.FillOutlined(std::span(&page, 1), kCream, o, ink);
      const Path header = IconPainter::RoundedRect(g(16, 72), g(112, 104), g(14));
      // The header has the page's rounded corners; this plain strip squares off its lower two, so
      // the red ends in a straight line across the page.
      const Path band = {g(16, 72), g(112, 72), g(112, 86), g(16, 86)};
      const Path head[2] = {header, band};
      ip.Fill(head, kTomato);
      ip.Stroke(std::vector<Vector2>{g(16, 72), g(112, 72)}, o, ink);
      const Path page2 = page;
      // The red header shares the page's top and side edges, so the page is inked again after it.
      // The rings come later still, to lie over this line.
      ip.Stroke(page2, o * 2, ink, true);
      for (float x : {40.0f, 88.0f}) {
        const Path ring = IconPainter::RoundedRect(g(x - 5, 90), g(x + 5, 116), g(5));
        ip.FillOutlined(std::span(&ring, 1), kSteel, o, ink);
      }
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
          // Row 0 is the upper one: y is 48 for r 0 and 26 for r 1. The one teal day, r 1 and c 2,
          // is at (82, 26), the lower right.
          const float x = 30 + c * 26.0f, y = 26 + (1 - r) * 22.0f;
          const Color cell = (r == 1 && c == 2) ? kTeal : Hex("#E6D6C3");
          ip.FillRoundedRect(g(x, y), g(x + 16, y + 14), g(4), cell);
        }
      break;
    }
    case IconKind::VibrateOn:
    case IconKind::VibrateOff:
      DrawVibrate(ip, kind == IconKind::VibrateOn, g, o);
      break;
    case IconKind::ChestClosed:
    case IconKind::ChestOpen:
      DrawChest(ip, kind == IconKind::ChestOpen, g, o);
      break;
    case IconKind::Key: {
      const Path shaft = IconPainter::RoundedRect(g(50, 56), g(118, 72), g(5));
      const Path bit1 = IconPainter::RoundedRect(g(88, 30), g(100, 62), g(3));
      const Path bit2 = IconPainter::RoundedRect(g(104, 36), g(116, 62), g(3));
      const Path bow = IconPainter::Circle(g(38, 64), g(30));
      // The bits reach up into the shaft and the shaft into the bow, so the four parts filled
      // together read as one piece.
      const Path parts[4] = {shaft, bit1, bit2, bow};
      ip.FillOutlined(parts, kSun, o, ink);
      // The hole is a cream disc painted on top, not an opening in the shape.
      const Path hole = IconPainter::Circle(g(38, 64), g(11));
      ip.FillOutlined(std::span(&hole, 1), kCream, o * 0.8f, ink);
      break;
    }
    case IconKind::Shop: {
      // A shopping bag: the handle behind, the sun-yellow bag, a tomato band.
      const std::vector<Vector2> handle = IconPainter::Arc(g(64, 80), g(24), 0, 180);
      // The handle's ends at y 80 disappear behind the bag, whose top edge is at 84, so the handle
      // has to be painted first.
      ip.StrokeOutlined(handle, g(9), kSteel, o, ink);
      const Path bag{g(18, 14), g(110, 14), g(102, 84), g(26, 84)};
      ip.FillOutlined(std::span(&bag, 1), kSun, o, ink);
      // The band's ends follow the bag's slanting sides. At y 54 the left side is at 18 + 8 * 40 /
      // 70 = 22.6, and the band starts just inside it at 23.
      ip.FillPolygon(std::vector<Vector2>{g(23, 54), g(105, 54), g(103, 68), g(25, 68)}, kTomato);
      for (float x : {44.0f, 84.0f}) ip.FillCircle(g(x, 74), g(5), ink);
      break;
    }
  }
}

// Silhouette of a turned profile: the ring from the left axis point round the
// profile to the right one, then its mirror back.
Path Silhouette(std::span<const Vector2> profile) {
  const size_t n = profile.size();
  // Looks for two neighbouring points that both lie on the axis, the edge that closes the profile,
  // and starts at the second of them. For (0,0), (0,1), (2,1), (2,0) that edge runs from the last
  // point to the first, so start is 0. It also stays 0 when no such edge exists.
  size_t start = 0;
  for (size_t i = 0; i < n; ++i)
    if (profile[i].y == 0 && profile[(i + 1) % n].y == 0 && n > 2) {
      start = (i + 1) % n;
      break;
    }
  std::vector<Vector2> run;
  for (size_t k = 0; k < n; ++k) run.push_back(profile[(start + k) % n]);
  Path ring;
  for (const auto& p : run) ring.emplace_back(p.x, std::fabs(p.y));
  // The mirror runs backwards to keep the ring in one direction. Points on the axis appear twice,
  // which leaves edges of no length that Target's crossing test skips.
  for (size_t k = run.size(); k-- > 0;) ring.emplace_back(run[k].x, -std::fabs(run[k].y));
  return ring;
}

}  // namespace

Color GameIcons::Ink() { return Palette::kInk; }

// Three pixels at 128 and in proportion above that, but never under 1.5: a 32-pixel icon would get
// 0.75 and is raised.
float GameIcons::OutlineFor(int size) { return std::max(1.5f, 3.0f * static_cast<float>(size) / 128.0f); }

Texture2D GameIcons::Icon(IconKind kind, int size) {
  IconPainter ip(size, size);
  DrawIcon(ip, kind, Grid{static_cast<float>(ip.width()) / 128.0f}, OutlineFor(size));
  return ip.ToTexture("icon");
}

Texture2D GameIcons::Chisel(std::span<const std::vector<Vector2>> blades, int size) {
  // Handle and ferrule in the chisel frame, below the blades (which start at y 0.8).
  float bladeBase = 0.8f, halfWidth = 0.12f;
  // Finds the lowest point and the greatest half width of the blades, so the handle fits tools of
  // different shapes. The starting values act as limits: the base is never above 0.8 and the half
  // width never below 0.12.
  for (const auto& b : blades)
    for (const auto& p : b) {
      bladeBase = std::min(bladeBase, p.y);
      halfWidth = std::max(halfWidth, std::fabs(p.x));
    }
  // Follows the blade's width within limits: a half width of 0.12 would give 0.096 and is raised
  // to 0.14, while 0.3 would give 0.24 and is cut to 0.2.
  const float fw = std::clamp(halfWidth * 0.8f, 0.14f, 0.2f);
  const Path ferrule = {{-fw, bladeBase - 0.35f}, {fw, bladeBase - 0.35f}, {fw, bladeBase + 0.02f}, {-fw, bladeBase + 0.02f}};
  // The handle starts 0.33 below the blades' base while the ferrule reaches down 0.35, so the two
  // overlap by 0.02 and no gap shows. The ferrule overlaps the blades by as much.
  const float top = bladeBase - 0.33f;
  const float profile[][2] = {{0.0f, 0.15f}, {0.25f, 0.19f}, {1.0f, 0.245f}, {1.8f, 0.235f},
                              {2.15f, 0.2f}, {2.3f, 0.14f},  {2.36f, 0.0f}};
  Path handle;
  // Each pair is the distance below the handle's top and the half width there. This loop goes down
  // the right side, and the next comes back up the left.
  for (const auto& q : profile) handle.emplace_back(q[1], top - q[0]);
  for (int i = static_cast<int>(std::size(profile)) - 1; i >= 0; --i) handle.emplace_back(-profile[i][1], top - profile[i][0]);

  // Lay it diagonally and fit the whole tool in the icon.
  const float angle = -38;
  // The order matters: the fills below take part 0 as the handle, part 1 as the ferrule and
  // everything from 2 on as blades.
  std::vector<Path> parts = {handle, ferrule};
  parts.insert(parts.end(), blades.begin(), blades.end());
  Vector2 lo(1e9f), hi(-1e9f);
  for (auto& part : parts)
    for (auto& p : part) {
      p = Rotate(p, angle);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  const float margin = 0.1f * size;
  // Measured after the turn, the longer side of the box fills the icon but for a tenth at each
  // edge: 102.4 of 128 pixels. One scale for both directions keeps the tool's proportions.
  const float scale = (size - 2 * margin) / std::max(hi.x - lo.x, hi.y - lo.y);
  const Vector2 mid = 0.5f * (lo + hi);
  // From here the parts are in pixels, so the chisel-frame lengths used in the paints below are
  // multiplied by scale.
  for (auto& part : parts)
    for (auto& p : part) p = (p - mid) * scale + Vector2(0.5f * size);

  IconPainter ip(size, size);
  const float o = OutlineFor(size);
  const Color ink = Ink();
  // The tool's own directions after the turn. The paints measure along and across these, so the
  // shading leans with the tool.
  const Vector2 axis = Rotate({0, 1}, angle);
  const Vector2 across(-axis.y, axis.x);
  const Vector2 centre(0.5f * size);
  const Color wood = Hex("#D9A86C");
  const IconPainter::Paint handlePaint = [&](Vector2 p) {
    const float t = glm::dot(p - centre, across) / (0.245f * scale);
    const float grain = 0.5f + 0.5f * std::sin(t * 9 + glm::dot(p, axis) * 0.05f);
    // The light falls off from the middle to both sides, which makes the handle look round: 1.08
    // at t 0, 0.96 at -1 and 0.84 at 1.
    const float shade = 1.08f - 0.18f * t * t - 0.06f * t;
    return Color(Vector3(wood) * shade * (1 - 0.08f * grain), 1);
  };
  ip.FillOutlined(std::span(&parts[0], 1), handlePaint, o, ink);
  const IconPainter::Paint brass = [&](Vector2 p) {
    const float t = glm::dot(p - centre, across) / (fw * scale);
    return Color(Vector3(kBrass) * (1.1f - 0.2f * t * t - 0.08f * t), 1);
  };
  ip.FillOutlined(std::span(&parts[1], 1), brass, o, ink);
  // The zero mark for the bevel's shine, taken at the first point of the last blade. Steel
  // brightens from there up the axis, reaching the full 0.1 after 0.6 chisel units.
  const float tipAt = glm::dot(parts.back().front() - centre, axis);
  const IconPainter::Paint steel = [&](Vector2 p) {
    const float along = glm::dot(p - centre, axis) - tipAt;
    const float side = glm::dot(p - centre, across) / (halfWidth * scale + 1);
    const float bevel = std::clamp(along / (0.6f * scale), 0.0f, 1.0f);
    return Color(Vector3(kSteel) * (1.02f - 0.1f * side + 0.1f * bevel), 1);
  };
  ip.FillOutlined(std::span(parts.data() + 2, parts.size() - 2), steel, o, ink);
  return ip.ToTexture("chisel_icon");
}

Texture2D GameIcons::Target(std::span<const Vector2> profile, Color wood, int width, int height, bool upright) {
  IconPainter ip(width, height);
  // Fewer than three points enclose no area; the canvas is returned with nothing drawn on it.
  if (profile.size() < 3) return ip.ToTexture("target_icon");
  Path ring = Silhouette(profile);
  if (upright)
    for (auto& p : ring) p = Vector2(p.y, p.x);
  Vector2 lo(1e9f), hi(-1e9f);
  for (const auto& p : ring) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float margin = 0.08f * std::min(width, height);
  // The lower limit keeps the scale finite for a profile that is flat in one direction.
  const Vector2 span = glm::max(hi - lo, Vector2(1e-3f));
  const float scale = std::min((width - 2 * margin) / span.x, (height - 2 * margin) / span.y);
  const Vector2 mid = 0.5f * (lo + hi);
  const Vector2 centre(0.5f * width, 0.5f * height);
  for (auto& p : ring) p = (p - mid) * scale + centre;

  // Local radius along the axis, for round shading: the widest crossing of
  // each line across the axis.
  const int along = upright ? height : width;
  std::vector<float> radius(static_cast<size_t>(along), 0.0f);
  for (int i = 0; i < along; ++i) {
    const float s = i + 0.5f;
    for (size_t k = 0, n = ring.size(); k < n; ++k) {
      const Vector2 a = ring[k], b = ring[(k + 1) % n];
      const float sa = upright ? a.y : a.x, sb = upright ? b.y : b.x;
      // An edge counts only if exactly one of its ends is at or before the line. A corner shared
      // by two edges is thus not counted twice on its way through, and an edge parallel to the
      // line is skipped, so sb - sa below is never zero.
      if ((sa <= s) == (sb <= s)) continue;
      const float t = (s - sa) / (sb - sa);
      const Vector2 p = a + (b - a) * t;
      radius[static_cast<size_t>(i)] = std::max(radius[static_cast<size_t>(i)], std::fabs(upright ? p.x - centre.x : p.y - centre.y));
    }
  }
  const Vector3 base(wood);
  const IconPainter::Paint paint = [&](Vector2 p) {
    const int i = std::clamp(static_cast<int>(upright ? p.y : p.x), 0, along - 1);
    // At least one pixel, so the division below holds on lines that the ring does not cross.
    const float r = std::max(radius[static_cast<size_t>(i)], 1.0f);
    // The position across the piece, -1 to 1 at the local radius. Negative is left on an upright
    // piece and above the axis on a lying one, so the highlight at -0.42 falls there.
    const float t = std::clamp((upright ? p.x - centre.x : centre.y - p.y) / r, -1.0f, 1.0f);
    const float nz = std::sqrt(1 - t * t);
    // With nz as the height of a round surface facing the viewer, the light is about 1.04 in the
    // middle, 1.19 at the highlight, and 0.84 and 0.64 at the two edges.
    const float light = 0.74f + 0.3f * nz - 0.1f * t + 0.14f * std::exp(-((t + 0.42f) / 0.16f) * ((t + 0.42f) / 0.16f));
    // Grain lines run along the axis; on a round piece they bunch at the sides.
    const float g = std::asin(t) * 4.5f + 0.15f * std::sin((upright ? p.y : p.x) * 0.07f);
    // The eighth power thins the wave into narrow lines: a value of 0.5 drops to 0.004. Even on a
    // line the wood darkens by only 12 per cent.
    const float line = std::pow(0.5f + 0.5f * std::cos(g * 2 * kPi), 8.0f);
    return Color(base * light * (1 - 0.12f * line), 1);
  };
  ip.FillOutlined(std::span(&ring, 1), paint, OutlineFor(std::min(width, height)), Ink());
  return ip.ToTexture("target_icon");
}

Texture2D GameIcons::LogSwatch(const Texture2D& skin, int size) {
  IconPainter ip(size, size);
  const Grid g{static_cast<float>(size) / 128.0f};
  const float o = OutlineFor(size);
  const Vector2 a = g(22, 64), b = g(100, 64);  // axis ends
  const float r = g(30);
  const float er = g(14);  // the end ellipse's half width
  const Path body = {{a.x, a.y - r}, {b.x, b.y - r}, {b.x, b.y + r}, {a.x, a.y + r}};
  Path left = IconPainter::Circle(a, 1, 64);
  // Stretches the unit circle about its centre into an ellipse 14 units to each side and 30 up and
  // down, so the log's ends look seen at a slant.
  for (auto& p : left) p = a + (p - a) * Vector2(er, r);
  Path right = left;
  for (auto& p : right) p += b - a;
  const IconPainter::Paint side = [&](Vector2 p) {
    const float t = std::clamp((p.y - a.y) / r, -1.0f, 1.0f);
    // The arcsine turns height into the angle round the log, so the bark bunches towards the upper
    // and lower edges as on a real cylinder. Here v runs from 0 to 0.4, and u below from 0.1 to
    // 0.5 along the log.
    const float v = (std::asin(t) / kPi + 0.5f) * 0.4f;
    const float u = 0.1f + 0.8f * std::clamp((p.x - a.x) / (b.x - a.x), 0.0f, 1.0f) * 0.5f;
    const Color c = skin.GetPixelBilinear(u, v);
    const float light = 0.78f + 0.28f * std::sqrt(1 - t * t) + 0.08f * t;
    return Color(Vector3(c) * light, 1);
  };
  const IconPainter::Paint end = [&](Vector2 p) {
    // Turns the ellipse back into a unit disc, so the end face samples a small patch of the skin
    // between 0.81 and 0.99 both ways.
    const Vector2 d = (p - b) / Vector2(er, r);
    const Color c = skin.GetPixelBilinear(0.9f + 0.09f * d.y, 0.9f + 0.09f * d.x);
    return Color(Vector3(c) * 1.05f, 1);
  };
  const Path all[3] = {body, left, right};
  ip.FillOutlined(all, side, o, Ink());
  // The right end is painted again over the finished body with its own wood and a thinner outline.
  // The left end keeps the bark and reads as the log's far side.
  ip.FillOutlined(std::span(&right, 1), end, o * 0.7f, Ink());
  return ip.ToTexture("log_icon");
}

Texture2D GameIcons::TableSwatch(const Texture2D& top, int size) {
  IconPainter ip(size, size);
  const Grid g{static_cast<float>(size) / 128.0f};
  const Path tile = IconPainter::RoundedRect(g(12, 12), g(116, 116), g(24));
  const IconPainter::Paint paint = [&](Vector2 p) {
    // Shows half the texture in each direction across the whole icon, so the grain looks larger.
    // The light below runs from 0.90 at the lower right to 1.04 at the upper left.
    const Color c = top.GetPixelBilinear(p.x / size * 0.5f, p.y / size * 0.5f);
    const float light = 0.94f + 0.1f * (p.y / size) - 0.04f * (p.x / size);
    return Color(Vector3(c) * light, 1);
  };
  ip.FillOutlined(std::span(&tile, 1), paint, OutlineFor(size), Ink());
  return ip.ToTexture("table_icon");
}

Texture2D GameIcons::Laser(Color body, Color beam, int size) {
  IconPainter ip(size, size);
  const Grid g{static_cast<float>(size) / 128.0f};
  const float o = OutlineFor(size);
  const Color steel{0.36f, 0.38f, 0.42f, 1};
  // The rail across the top, the head hanging from it, the nozzle below.
  const Path rail = IconPainter::RoundedRect(g(10, 92), g(118, 108), g(6));
  ip.FillOutlined(std::span(&rail, 1), steel, o, Ink());
  // Painted over the rail, which it overlaps between 92 and 100, so it appears to hang in front of
  // it.
  const Path head = IconPainter::RoundedRect(g(34, 50), g(94, 100), g(12));
  ip.FillOutlined(std::span(&head, 1), body, o, Ink());
  const Path nozzle{g(54, 52), g(74, 52), g(68, 38), g(60, 38)};
  ip.FillOutlined(std::span(&nozzle, 1), steel, o, Ink());
  // The head's window and the beam: a soft glow under a bright core.
  ip.FillRoundedRect(g(46, 72), g(82, 88), g(5), Color(1, 1, 1, 0.55f));
  const std::vector<Vector2> ray{g(64, 36), g(64, 14)};
  // The wide translucent stroke has to come before the narrow bright one, or it would tint the
  // core. The spot where the beam lands is built the same way, a glow with a white centre.
  ip.Stroke(ray, g(14), Color(beam.r, beam.g, beam.b, 0.35f));
  ip.Stroke(ray, g(5), beam);
  ip.FillCircle(g(64, 12), g(9), Color(beam.r, beam.g, beam.b, 0.45f));
  ip.FillCircle(g(64, 12), g(4), Color(1, 1, 1, 1));
  return ip.ToTexture("laser_icon");
}

}  // namespace ws
