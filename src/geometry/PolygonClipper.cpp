/*
 * Wraps ClipperLib behind the program's own integer rings, so its types stay out of the header.
 * Rings are added under a role, Execute combines them into rings owned by the caller, and they
 * stay added until Clear, so reuse without it would mix operations. Library exceptions are caught,
 * logged and turned into false.
 */
#include "geometry/PolygonClipper.h"

#include <algorithm>
#include <clipper.hpp>
#include <exception>

#include "engine/Log.h"

namespace ws {

struct PolygonClipper::Impl {
  ClipperLib::Clipper clipper;
  ClipperLib::Path path;  // scratch for one ring on its way in
  ClipperLib::Paths result;
};

namespace {

ClipperLib::PolyType ToLib(PolyType t) {
  return t == PolyType::Subject ? ClipperLib::ptSubject : ClipperLib::ptClip;
}

ClipperLib::ClipType ToLib(ClipType t) {
  switch (t) {
    case ClipType::Intersection: return ClipperLib::ctIntersection;
    case ClipType::Union: return ClipperLib::ctUnion;
    case ClipType::Difference: return ClipperLib::ctDifference;
    case ClipType::Xor: return ClipperLib::ctXor;
  }
  // Reached only by a value outside the enum, as every enumerator returns above.
  return ClipperLib::ctIntersection;
}

ClipperLib::PolyFillType ToLib(PolyFillType t) {
  switch (t) {
    case PolyFillType::EvenOdd: return ClipperLib::pftEvenOdd;
    case PolyFillType::NonZero: return ClipperLib::pftNonZero;
    case PolyFillType::Positive: return ClipperLib::pftPositive;
    case PolyFillType::Negative: return ClipperLib::pftNegative;
  }
  return ClipperLib::pftNonZero;
}

}  // namespace

PolygonClipper::PolygonClipper() : impl_(std::make_unique<Impl>()) {
  // Collinear points would leave extra vertices on the turning axis.
  impl_->clipper.PreserveCollinear(false);
}

PolygonClipper::~PolygonClipper() = default;
// A moved-from clipper holds a null impl_, so it must be assigned to before any further call but
// destruction.
PolygonClipper::PolygonClipper(PolygonClipper&&) noexcept = default;
PolygonClipper& PolygonClipper::operator=(PolygonClipper&&) noexcept = default;

bool PolygonClipper::AddPolygon(const IntPolygon& polygon, PolyType role) {
  ClipperLib::Path& path = impl_->path;
  path.resize(polygon.size());
  for (size_t i = 0; i < polygon.size(); ++i) path[i] = ClipperLib::IntPoint(polygon[i].x, polygon[i].y);
  try {
    return impl_->clipper.AddPath(path, ToLib(role), true);
  } catch (const std::exception& e) {
    // Only coordinates beyond the clipper's range get here.
    log::warn("PolygonClipper: ring of {} points refused: {}", polygon.size(), e.what());
    return false;
  }
}

bool PolygonClipper::AddPolygons(std::span<const IntPolygon> polygons, PolyType role) {
  bool all = true;
  // AddPolygon stands left of && so it runs even after a refusal; swapped, the first false would
  // skip the remaining rings.
  for (const IntPolygon& polygon : polygons) all = AddPolygon(polygon, role) && all;
  return all;
}

bool PolygonClipper::Execute(ClipType clipType, IntPolygons& solution, PolyFillType subjFillType,
                             PolyFillType clipFillType) {
  size_t count = 0;
  const bool ok = Execute(clipType, solution, count, subjFillType, clipFillType);
  // Cuts off the spares the other overload leaves when solution came in with more rings than the
  // result has.
  solution.resize(count);
  return ok;
}

bool PolygonClipper::Execute(ClipType clipType, IntPolygons& rings, size_t& count, PolyFillType subjFillType,
                             PolyFillType clipFillType) {
  ClipperLib::Paths& result = impl_->result;
  result.clear();
  bool ok = false;
  try {
    ok = impl_->clipper.Execute(ToLib(clipType), result, ToLib(subjFillType), ToLib(clipFillType));
  } catch (const std::exception& e) {
    log::warn("PolygonClipper: operation failed: {}", e.what());
    ok = false;
  }
  // A failed run may leave partial rings; clearing them makes count 0.
  if (!ok) result.clear();
  count = result.size();
  if (rings.size() < count) rings.resize(count);
  for (size_t r = 0; r < count; ++r) {
    IntPolygon& ring = rings[r];
    ring.resize(result[r].size());
    for (size_t i = 0; i < result[r].size(); ++i) ring[i] = {result[r][i].X, result[r][i].Y};
  }
  return ok;
}

void PolygonClipper::Clear() { impl_->clipper.Clear(); }

bool PolygonClipper::RotateProfileRingToAxis(IntPolygon& ring) {
  const size_t n = ring.size();
  // A single point would be its own successor and could pass as an edge on the axis.
  if (n < 2) return false;
  for (size_t i = 0; i < n; ++i) {
    const size_t next = (i + 1) % n;
    // Ring (0,-2), (4,-2), (4,0), (0,0) matches at i = 2 with next = 3 and becomes (0,0), (0,-2),
    // (4,-2), (4,0).
    if (ring[i].y == 0 && ring[next].y == 0) {
      std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(next), ring.end());
      return true;
    }
  }
  return false;
}

}  // namespace ws
