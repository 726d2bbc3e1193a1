#pragma once
// A sequence's timeline: tweens and callbacks placed at times, played as one
// tween with its own delay, loops and callbacks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/TweenCore.h"

namespace ws {

class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  // Places a tween (owned from now on) or a callback at `time`.
  void InsertTween(float time, std::unique_ptr<TweenCore> tween);
  void InsertCallback(float time, std::function<void()> callback);
  // Lengthens the timeline by `seconds` of nothing.
  void AppendInterval(float seconds);
  // The time new items are appended at, and the one Join uses.
  float length() const { return length_; }
  float lastInsertTime() const { return lastInsert_; }

  float CycleDuration() const override { return length_; }
  void Rewind() override;
  void ForEachNested(const std::function<void(TweenCore&)>& fn) override;

 protected:
  void ApplyCycle(float cycleTime, long long loop) override;

 private:
  struct Item {
    float start = 0;
    std::unique_ptr<TweenCore> tween;
    std::function<void()> callback;
    // Local time last applied to the tween; -1 before it first played.
    float applied = -1;
    bool fired = false;
  };
  // Rewinds the items in reverse order, so the earliest start values win.
  void RewindItems();
  // Plays the timeline from `from` to `to` (either direction).
  void Move(float from, float to);

  std::vector<Item> items_;
  float length_ = 0;
  float lastInsert_ = 0;
  float time_ = 0;
  long long loop_ = -1;
};

}  // namespace ws
