#pragma once
// Easing functions: a fraction of a tween's duration in, a fraction of the
// way from start to end out (0 at 0, 1 at 1; the back eases overshoot).
namespace ws {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InBack,
  OutBack,
  InOutBack,
};

// What a tween eases with unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of t in [0, 1] (t is clamped).
float EaseValue(Ease ease, float t);

}  // namespace ws
