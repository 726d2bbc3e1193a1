#pragma once
// Boolean operations on integer rings (non-zero fill throughout the game).
// Result rings are counter-clockwise (y up) with no repeated closing point, start
// wherever the clipper likes, and holes come back as clockwise rings in the same list.
#include <memory>
#include <span>

#include "geometry/IntPolygon.h"

namespace ws {

enum class ClipType { Intersection = 0, Union = 1, Difference = 2, Xor = 3 };
enum class PolyType { Subject = 0, Clip = 1 };
enum class PolyFillType { EvenOdd = 0, NonZero = 1, Positive = 2, Negative = 3 };

class PolygonClipper {
 public:
  // An empty clipper; make one per operation, or Clear() one kept for reuse
  // (its buffers then survive from one operation to the next).
  PolygonClipper();
  ~PolygonClipper();
  PolygonClipper(PolygonClipper&&) noexcept;
  PolygonClipper& operator=(PolygonClipper&&) noexcept;
  PolygonClipper(const PolygonClipper&) = delete;
  PolygonClipper& operator=(const PolygonClipper&) = delete;

  // Adds one closed ring; false (and nothing added) for a ring with no area or
  // coordinates out of range.
  bool AddPolygon(const IntPolygon& polygon, PolyType role);
  // Adds every ring; false if any was refused (the others are still added).
  bool AddPolygons(std::span<const IntPolygon> polygons, PolyType role);
  bool AddPolygons(const IntPolygons& polygons, PolyType role) { return AddPolygons(std::span(polygons), role); }
  // Replaces `solution` with the result as a flat list of rings (outer and holes alike).
  // An operation that removes everything leaves it empty. False when the clipper failed;
  // `solution` is then empty.
  bool Execute(ClipType clipType, IntPolygons& solution, PolyFillType subjFillType = PolyFillType::NonZero,
               PolyFillType clipFillType = PolyFillType::NonZero);
  // As above, for callers that clip every frame: the result is rings[0 .. count-1], and
  // the rings past `count` are spares kept with their buffers for the next call, so a
  // result no larger than one seen before allocates nothing here.
  bool Execute(ClipType clipType, IntPolygons& rings, size_t& count, PolyFillType subjFillType,
               PolyFillType clipFillType);
  // Forgets every added ring.
  void Clear();

  // Rotates a lathe profile ring in place so it runs from its left axis point (y = 0)
  // down and round to the right one: finds the cyclic edge r[i] -> r[i+1] lying on the
  // axis and makes r[i+1] the first point. False (ring untouched) when there is no
  // such edge: that ring is a loose chip, never the profile.
  static bool RotateProfileRingToAxis(IntPolygon& ring);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ws
