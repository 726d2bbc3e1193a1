#include "engine/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace ws {

void SequenceCore::InsertTween(float time, std::unique_ptr<TweenCore> tween) {
  if (!tween) return;
  if (tween->loops < 0) {
    // An endless child would make the sequence endless from inside.
    log::warn("Sequence: endless loops of a nested tween play once");
    tween->loops = 1;
  }
  tween->nested = true;
  time = std::max(0.0f, time);
  length_ = std::max(length_, time + tween->Span());
  lastInsert_ = time;
  items_.push_back({.start = time, .tween = std::move(tween), .callback = {}});
}

void SequenceCore::InsertCallback(float time, std::function<void()> callback) {
  time = std::max(0.0f, time);
  length_ = std::max(length_, time);
  lastInsert_ = time;
  items_.push_back({.start = time, .tween = nullptr, .callback = std::move(callback)});
}

void SequenceCore::AppendInterval(float seconds) {
  lastInsert_ = length_;
  length_ += std::max(0.0f, seconds);
}

void SequenceCore::ForEachNested(const std::function<void(TweenCore&)>& fn) {
  for (Item& it : items_)
    if (it.tween) {
      fn(*it.tween);
      it.tween->ForEachNested(fn);
    }
}

void SequenceCore::RewindItems() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->tween && it->applied > 0) it->tween->Rewind();
    if (it->tween && it->applied >= 0) it->applied = 0;
    it->fired = false;
  }
  time_ = 0;
}

void SequenceCore::Rewind() {
  RewindItems();
  loop_ = -1;
  ResetProgress();
}

void SequenceCore::ApplyCycle(float cycleTime, long long loop) {
  if (loop_ < 0) {
    // First play: from the start of the first cycle, even when one frame
    // already reaches a later one.
    loop_ = 0;
    time_ = 0;
  }
  if (loop != loop_) {
    // Close the cycle that ended in its own direction, then start the next.
    const bool wasBackward = loopType == LoopType::Yoyo && (loop_ % 2) == 1;
    const float end = wasBackward ? 0.0f : length_;
    Move(time_, end);
    if (killed) return;
    if (loopType == LoopType::Restart) {
      RewindItems();
    } else {
      time_ = end;
    }
    loop_ = loop;
  }
  Move(time_, cycleTime);
  time_ = cycleTime;
}

void SequenceCore::Move(float from, float to) {
  const bool forward = to >= from;
  const size_t n = items_.size();
  for (size_t k = 0; k < n && !killed; ++k) {
    Item& it = items_[forward ? k : n - 1 - k];
    if (it.callback) {
      if (forward && !it.fired && it.start <= to) {
        it.fired = true;
        it.callback();
      } else if (!forward && it.fired && it.start > to) {
        it.fired = false;  // so it fires again when a yoyo comes forward
      }
      continue;
    }
    TweenCore& tw = *it.tween;
    if (tw.killed) continue;
    const float local = std::clamp(to - it.start, 0.0f, tw.Span());
    if (it.applied < 0 && !(forward && to >= it.start)) continue;  // not reached yet
    if (local == it.applied) continue;
    it.applied = local;
    tw.GoTo(local);
  }
}

}  // namespace ws
