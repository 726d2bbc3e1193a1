/*
 * Scores a turned profile against its target by comparing the areas where the two outlines differ.
 * The overloads narrow step by step: scene objects are reduced to point lists and the curve to a
 * function, then the error becomes a percentage held above a floor. That floor is drawn at random
 * unless the caller passes one, so repeated calls can differ for poor pieces;
 * KeptPieceAccuracyFloor supplies a repeatable floor for such a caller.
 */
#include "woodturning/GameUtilsAccuracy.h"

#include <algorithm>
#include <cstdint>

#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonClipper.h"
#include "geometry/PolygonExtension.h"
#include "woodturning/PatternContructor.h"
#include "woodturning/WoodShapeController.h"

namespace ws::GameUtils {

float CalculateWoodturingError(std::span<const Vector2> profilePoints, std::span<const Vector2> targetPoints) {
  const IntPolygon wood = PolygonExtension::ToPolygon(profilePoints);
  const IntPolygon target = PolygonExtension::ToPolygon(targetPoints);
  IntPolygons overCut, underCut;
  {
    PolygonClipper clipper;
    clipper.AddPolygon(wood, PolyType::Subject);
    clipper.AddPolygon(target, PolyType::Clip);
    clipper.Execute(ClipType::Difference, overCut, PolyFillType::NonZero, PolyFillType::NonZero);
  }
  {
    PolygonClipper clipper;
    clipper.AddPolygon(target, PolyType::Subject);
    clipper.AddPolygon(wood, PolyType::Clip);
    clipper.Execute(ClipType::Difference, underCut, PolyFillType::NonZero, PolyFillType::NonZero);
  }
  // The two differences do not overlap, so wood left standing and wood cut too deep add up instead
  // of cancelling.
  return SumRingAreas(overCut) + SumRingAreas(underCut);
}

float CalculateWoodturingAccuracy(std::span<const Vector2> profilePoints, std::span<const Vector2> targetPoints,
                                  const std::function<float(float)>& curve, float floor) {
  const float error = CalculateWoodturingError(profilePoints, targetPoints);
  // An error of 2.7 gives 1 - 2.7 / 27 = 0.9, which is 90 percent without a curve; errors of 27 or
  // more give 0.
  float a = std::clamp(1.0f - error / kWoodturningMaxError, 0.0f, 1.0f);
  if (curve) a = curve(a);
  return std::clamp(100.0f * a, floor, 100.0f);
}

float CalculateWoodturingAccuracy(std::span<const Vector2> profilePoints, std::span<const Vector2> targetPoints,
                                  const std::function<float(float)>& curve) {
  return CalculateWoodturingAccuracy(profilePoints, targetPoints, curve,
                                     Random::Range(kAccuracyFloorMin, kAccuracyFloorMax));
}

float KeptPieceAccuracyFloor(std::string_view pieceId) {
  // FNV-1a, then SplitMix64's finaliser: the same on every platform and run.
  uint64_t h = 0xcbf29ce484222325ULL;
  // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
  // change the hash between platforms.
  for (const char c : pieceId) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
  h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
  h ^= h >> 31;
  // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach both 0 and
  // 1.
  const float unit = static_cast<float>(h >> 40) / static_cast<float>((1u << 24) - 1);
  return kAccuracyFloorMin + (kAccuracyFloorMax - kAccuracyFloorMin) * unit;
}

float CalculateWoodturingAccuracy(const WoodShapeController& woodShapeController, const EdgeCollider2D& target,
                                  const std::function<float(float)>& curve) {
  std::span<const Vector2> profile;
  // Without a collider the profile stays empty and is scored as such.
  if (woodShapeController.edgeCollider2D) profile = woodShapeController.edgeCollider2D->points();
  return CalculateWoodturingAccuracy(profile, target.points(), curve);
}

float CalculateWoodturingAccuracy(const WoodShapeController& woodShapeController, const EdgeCollider2D& target,
                                  const AnimationCurve* curve) {
  // The spelled-out function type selects the overload above; passing the null pointer on would
  // call this one again.
  if (!curve) return CalculateWoodturingAccuracy(woodShapeController, target, std::function<float(float)>{});
  return CalculateWoodturingAccuracy(woodShapeController, target, [curve](float a) { return curve->Evaluate(a); });
}

float CalculateWoodturingAccuracy(const WoodShapeController& woodShapeController,
                                  const PatternContructor& patternContructor, const AnimationCurve* curve) {
  if (!patternContructor.edgeCollider2D) {
    log::warn("Target piece has no collider; scoring the floor");
    return Random::Range(kAccuracyFloorMin, kAccuracyFloorMax);
  }
  return CalculateWoodturingAccuracy(woodShapeController, *patternContructor.edgeCollider2D, curve);
}

}  // namespace ws::GameUtils
