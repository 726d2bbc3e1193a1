/*
 * Builds a timeline through handles: each call looks up the sequence's core and changes nothing if
 * there is none. Append and Join only choose a start time and pass it to Insert, which takes the
 * tween over from the manager and places it.
 */
#include "engine/Sequence.h"

#include "engine/Log.h"
#include "engine/SequenceCore.h"

namespace ws {

namespace {
SequenceCore* AsSequence(TweenCore* c) { return dynamic_cast<SequenceCore*>(c); }
}  // namespace

Sequence Sequence::Create() { return TweenManager::Instance().CreateSequence(); }

Sequence& Sequence::Insert(float time, Tween t) {
  SequenceCore* seq = AsSequence(core());
  if (seq == nullptr || t.id() == id_) return *this;
  TweenCore* other = manager_->Find(t.id());
  if (other == nullptr) return *this;
  bool cycle = false;
  // ForEachNested goes down through nested sequences, so this also catches the sequence sitting
  // several levels inside `t`; adopting that would make an ownership loop.
  other->ForEachNested([&](TweenCore& c) { cycle = cycle || &c == seq; });
  if (cycle) {
    log::error("Sequence: a sequence cannot hold one that holds it");
    return *this;
  }
  auto child = manager_->Adopt(t.id());
  if (child) seq->InsertTween(time, std::move(child));
  return *this;
}

Sequence& Sequence::Append(Tween t) {
  if (SequenceCore* seq = AsSequence(core())) Insert(seq->length(), t);
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  // After a 1 s tween and AppendInterval(0.5) this time is 1.0, the start of the interval, not
  // 1.5.
  if (SequenceCore* seq = AsSequence(core())) Insert(seq->lastInsertTime(), t);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* seq = AsSequence(core())) seq->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (SequenceCore* seq = AsSequence(core())) seq->InsertCallback(seq->length(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
  if (SequenceCore* seq = AsSequence(core())) seq->InsertCallback(time, std::move(fn));
  return *this;
}

}  // namespace ws
