/*
 * Starts delayed tweens that bring rows in one after another. SetRows records each row's resting
 * place, and Play works from those records rather than from live positions, which a running
 * entrance has shifted. Lift, FadeIn and ScaleIn kill the target's tweens, put it in its start
 * state at once and then tween it, so a row waits lowered or transparent through its delay. The
 * tween callbacks hold handles and test them, so a target may go away midway.
 */
#include "engine/ui/StagedEntrance.h"

#include <memory>

#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void StagedEntrance::SetRows(std::vector<Row> rows) {
  rows_ = std::move(rows);
  places_.clear();
  // A row without a rect still gets an entry, so that places_[i] belongs to rows_[i].
  for (const Row& row : rows_) places_.push_back(row.rect ? row.rect->anchoredPosition : Vector2(0));
}

void StagedEntrance::Play(std::function<void()> onDone) {
  if (rows_.empty()) return;
  // The last row to end carries onDone; with intervals it is the last one, but
  // a negative interval may make an earlier row end later.
  size_t last = 0;
  // On a tie the later row wins. With no delays, liftDuration 1 and liftDurationInterval -0.3, two
  // rows end at 1 and 0.7 s, so row 0 is last.
  for (size_t i = 1; i < rows_.size(); ++i)
    if (DelayOf(i) + DurationOf(i) >= DelayOf(last) + DurationOf(last)) last = i;
  auto done = std::make_shared<std::function<void()>>(std::move(onDone));
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    auto end = [done, i, last] {
      // The shared callback is emptied before it is called, so it cannot run twice.
      if (i == last && *done) std::exchange(*done, nullptr)();
    };
    // If the last row has no rect, no move can carry the callback, and a timer of the same length
    // does.
    if (row.rect)
      Lift(*row.rect, places_[i], liftDistance, DurationOf(i), DelayOf(i), liftEase, end);
    else if (i == last)
      Tween::DelayedCall(DelayOf(i) + DurationOf(i), end);
    if (row.group) FadeIn(*row.group, fadeDuration > 0 ? fadeDuration : DurationOf(i), DelayOf(i));
  }
}

void StagedEntrance::Lift(RectTransform& rect, Vector2 place, float distance, float duration, float delay, Ease ease,
                          std::function<void()> onDone) {
  TweenManager::Instance().KillTarget(&rect);
  // x takes its final value here; only y is tweened.
  rect.anchoredPosition = place - Vector2(0, distance);
  Handle<RectTransform> h(&rect);
  Tween t = Tween::To<float>([h] { return h ? h->anchoredPosition.y : 0.0f; },
                             [h](float y) {
                               if (h) h->anchoredPosition.y = y;
                             },
                             place.y, duration)
                .SetDelay(delay)
                .SetEase(ease)
                .SetTarget(&rect);
  if (onDone) t.OnComplete(std::move(onDone));
}

void StagedEntrance::FadeIn(CanvasGroup& group, float duration, float delay, Ease ease) {
  TweenManager::Instance().KillTarget(&group);
  group.alpha = 0;
  Handle<CanvasGroup> h(&group);
  Tween::To<float>([h] { return h ? h->alpha : 1.0f; },
                   [h](float a) {
                     if (h) h->alpha = a;
                   },
                   1.0f, duration)
      .SetDelay(delay)
      .SetEase(ease)
      .SetTarget(&group);
}

void StagedEntrance::ScaleIn(RectTransform& rect, Vector3 from, float duration, float delay, Ease ease) {
  // Keyed on the transform, so it runs beside a lift of the same rectangle.
  Transform* target = &rect.transform();
  TweenManager::Instance().KillTarget(target);
  target->localScale = from;
  Handle<RectTransform> h(&rect);
  Tween::To<Vector3>([h] { return h ? h->transform().localScale : Vector3(1); },
                     [h](Vector3 s) {
                       if (h) h->transform().localScale = s;
                     },
                     Vector3(1), duration)
      .SetDelay(delay)
      .SetEase(ease)
      .SetTarget(target);
}

}  // namespace ws
