#pragma once
// The staged entrance of a popup's rows of items (the ladder of the daily
// bonus, the chests, the shop's rows): row after row slides up into its place
// and fades in, each a little later (and, if asked, a little slower) than the
// one before. The rows' places are taken when they are set, so an entrance
// played again while one runs starts from the same places.
#include <functional>
#include <vector>

#include "engine/Ease.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class CanvasGroup;
class RectTransform;

class StagedEntrance {
 public:
  // One row: what moves and, if set, the group that fades with it.
  struct Row {
    Handle<RectTransform> rect;
    Handle<CanvasGroup> group;
  };

  // Canvas units the rows rise from below their places.
  float liftDistance = 10;
  // The first row's move; every next row's move is durationInterval longer.
  float liftDuration = 1;
  float liftDurationInterval = 0;
  // Before the first row moves; every next row starts delayInterval later.
  float liftDelay = 0;
  float liftDelayInterval = 0;
  Ease liftEase = Ease::OutQuad;
  // A row's group fades in over its move's time unless fadeDuration is set (> 0).
  float fadeDuration = 0;

  // The rows in entrance order; their current anchored positions become their places.
  void SetRows(std::vector<Row> rows);
  const std::vector<Row>& rows() const { return rows_; }
  // Starts the entrance now; `onDone` runs once, when the last row's move ends
  // (never with no rows). Tweens of an earlier entrance are stopped first.
  void Play(std::function<void()> onDone = nullptr);
  // Row i's start (seconds from Play) and duration.
  float DelayOf(size_t i) const { return liftDelay + static_cast<float>(i) * liftDelayInterval; }
  float DurationOf(size_t i) const { return liftDuration + static_cast<float>(i) * liftDurationInterval; }

  // One-part moves the entrances are made of; each stops the target's earlier tweens.
  // `rect` rises from `distance` below `place` to `place`.
  static void Lift(RectTransform& rect, Vector2 place, float distance, float duration, float delay, Ease ease,
                   std::function<void()> onDone = nullptr);
  // `group` fades from transparent to opaque.
  static void FadeIn(CanvasGroup& group, float duration, float delay, Ease ease = Ease::Linear);
  // `rect` scales from `from` to (1, 1, 1).
  static void ScaleIn(RectTransform& rect, Vector3 from, float duration, float delay, Ease ease);

 private:
  std::vector<Row> rows_;
  std::vector<Vector2> places_;
};

}  // namespace ws
