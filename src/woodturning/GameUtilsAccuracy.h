#pragma once
// How closely a turned profile matches its target, as the level-complete screen
// and the gallery show it.
#include <functional>
#include <span>
#include <string_view>

#include "engine/Math.h"
#include "geometry/GameUtilsArea.h"
#include "geometry/IntPolygon.h"

namespace ws {
class WoodShapeController;
class EdgeCollider2D;
class AnimationCurve;
class PatternContructor;
}  // namespace ws

namespace ws::GameUtils {

// Error that maps to a score of 0: twice the half-section of the fresh 7.5 x 1.8 log.
inline constexpr float kWoodturningMaxError = 27.0f;

// Twice the area of the over-cut (profile outside target) plus the under-cut (target outside
// profile) regions; both point lists are closed-to-axis outlines in the same frame.
float CalculateWoodturingError(std::span<const Vector2> profilePoints, std::span<const Vector2> targetPoints);

// The lowest figure a piece can show, in [5, 12].
inline constexpr float kAccuracyFloorMin = 5.0f;
inline constexpr float kAccuracyFloorMax = 12.0f;

// Accuracy in percent, in [5, 100]: 100 * curve(clamp01(1 - error / 27)), raised to a random
// floor drawn from [5, 12] on every call. An unset `curve` is the straight line.
float CalculateWoodturingAccuracy(std::span<const Vector2> profilePoints, std::span<const Vector2> targetPoints,
                                  const std::function<float(float)>& curve = {});
// The same raised to the given `floor` instead of a drawn one.
float CalculateWoodturingAccuracy(std::span<const Vector2> profilePoints, std::span<const Vector2> targetPoints,
                                  const std::function<float(float)>& curve, float floor);
// A kept piece's floor in [5, 12], drawn from a source seeded by its id: the
// gallery shows the piece with the same figure on every visit.
float KeptPieceAccuracyFloor(std::string_view pieceId);

// The same for the log's collider against the target template's collider.
float CalculateWoodturingAccuracy(const WoodShapeController& woodShapeController, const EdgeCollider2D& target,
                                  const std::function<float(float)>& curve = {});
// The same with the scene's curve; nullptr is the straight line.
float CalculateWoodturingAccuracy(const WoodShapeController& woodShapeController, const EdgeCollider2D& target,
                                  const AnimationCurve* curve);
// The log against the target template's collider; 5 to 12 (the floor) when the template has none.
float CalculateWoodturingAccuracy(const WoodShapeController& woodShapeController,
                                  const PatternContructor& patternContructor, const AnimationCurve* curve);

}  // namespace ws::GameUtils
