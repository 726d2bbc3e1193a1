#pragma once
// A timeline of tweens, intervals and callbacks, played as one tween. A tween
// added to a sequence belongs to it: it stops playing on its own and dies
// with the sequence. Build a sequence in the frame it is created.
#include <functional>

#include "engine/Tween.h"

namespace ws {

class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence(TweenManager* manager, unsigned id) : Tween(manager, id) {}

  // An empty sequence on the shared manager.
  static Sequence Create();

  // Adds `t` at the end of the timeline.
  Sequence& Append(Tween t);
  // Adds `t` at the time of the last item added, so they play together.
  Sequence& Join(Tween t);
  // Adds `t` at `time` seconds.
  Sequence& Insert(float time, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float time, std::function<void()> fn);
};

}  // namespace ws
