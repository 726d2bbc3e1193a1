/*
 * Owns the free-standing tweens and advances them once per Update. The unique_ptrs in active_ and
 * pending_ hold ownership, while byId_ is a plain index that also covers tweens adopted by
 * sequences. Killing only marks a core; RemoveDead later frees it and drops its ids, and during
 * Update this waits until the pass is over. That delay, with new tweens parked in pending_, keeps
 * the list stable while callbacks run.
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"
#include "engine/ProcessValues.h"
#include "engine/SequenceCore.h"

namespace ws {

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

namespace {
[[maybe_unused]] const bool kRegistered = ProcessValues::Register([] { TweenManager::Instance().KillAll(); });
}  // namespace

unsigned TweenManager::Add(std::unique_ptr<TweenCore> core) {
  // Reached when the unsigned counter wraps round to 0.
  if (nextId_ == 0) nextId_ = 1;  // 0 is the empty handle
  core->id = nextId_++;
  byId_[core->id] = core.get();
  // Copied out now because the next statement moves the core away.
  const unsigned id = core->id;
  // During an update the list being walked must not grow.
  (updating_ ? pending_ : active_).push_back(std::move(core));
  return id;
}

Sequence TweenManager::CreateSequence() { return Sequence(this, Add(std::make_unique<SequenceCore>())); }

Tween TweenManager::DelayedCall(float delay, std::function<void()> fn) {
  auto seq = std::make_unique<SequenceCore>();
  // The sequence holds just this callback at time 0; the waiting is done by the sequence's own
  // delay.
  seq->InsertCallback(0, std::move(fn));
  seq->delay = delay;
  return Tween(this, Add(std::move(seq)));
}

TweenCore* TweenManager::Find(unsigned id) const {
  auto it = byId_.find(id);
  // Killed cores stay in byId_ until RemoveDead runs, so they are filtered here to make handles go
  // dead at once.
  if (it == byId_.end() || it->second->killed) return nullptr;
  return it->second;
}

// Moves ownership to the caller but keeps the byId_ entry, so existing handles to the tween still
// work inside the sequence. Returns null for a dead id or a tween that is already nested.
std::unique_ptr<TweenCore> TweenManager::Adopt(unsigned id) {
  TweenCore* core = Find(id);
  if (core == nullptr) return nullptr;
  if (core->nested) {
    log::error("Tween {} already belongs to a sequence", id);
    return nullptr;
  }
  for (auto* list : {&active_, &pending_})
    for (auto& slot : *list)
      if (slot.get() == core) {
        if (core->started) log::warn("Tween {} was already playing when added to a sequence", id);
        // Leave an empty slot: the list may be under iteration right now.
        return std::move(slot);
      }
  return nullptr;
}

void TweenManager::KillCore(TweenCore& core, bool complete) {
  if (core.killed) return;
  // The jump to the end must come before MarkKilled, since GoTo returns immediately on a killed
  // core.
  if (complete && !core.completed) core.GoTo(core.position, true);
  core.MarkKilled();
  core.ForEachNested([](TweenCore& child) { child.MarkKilled(); });
  // Within Update, erasing here could free the core whose callback is still running and shift the
  // slots being walked.
  if (!updating_) RemoveDead();
}

void TweenManager::Kill(unsigned id, bool complete) {
  if (TweenCore* core = Find(id)) KillCore(*core, complete);
}

void TweenManager::Complete(unsigned id) {
  TweenCore* core = Find(id);
  if (core == nullptr) return;
  if (core->nested) {
    // Its sequence still owns it: only jump to the end.
    if (!core->completed) core->GoTo(core->position, true);
    return;
  }
  KillCore(*core, true);
}

int TweenManager::KillTarget(const void* target, bool complete) {
  // Null is the default target, so without this check it would match every tween that never had
  // one set.
  if (target == nullptr) return 0;
  std::vector<TweenCore*> hits;
  for (auto* list : {&active_, &pending_})
    for (auto& slot : *list)
      if (slot && !slot->killed && slot->target == target) hits.push_back(slot.get());
  // Collected first: a kill's callbacks may add or kill tweens.
  for (TweenCore* core : hits) KillCore(*core, complete);
  return static_cast<int>(hits.size());
}

void TweenManager::KillAll(bool complete) {
  std::vector<TweenCore*> all;
  for (auto* list : {&active_, &pending_})
    for (auto& slot : *list)
      if (slot && !slot->killed) all.push_back(slot.get());
  for (TweenCore* core : all) KillCore(*core, complete);
}

void TweenManager::Update(float dt, float unscaledDt) {
  assert(!updating_ && "TweenManager::Update called from a tween callback");
  if (updating_) return;
  updating_ = true;
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenCore* t = active_[i].get();
    // A slot is null when a callback handed its tween to a sequence during this pass.
    if (t == nullptr || t->killed || t->paused) continue;
    t->GoTo(t->position + (t->unscaled ? unscaledDt : dt));
    if (t->completed && !t->killed) {
      // Completion counts as death for free-standing tweens, so onKill follows onComplete within
      // the same step.
      t->MarkKilled();
      t->ForEachNested([](TweenCore& child) { child.MarkKilled(); });
    }
  }
  updating_ = false;
  // Joining after the loop means a tween created in a callback first moves in the next Update.
  for (auto& p : pending_) active_.push_back(std::move(p));
  pending_.clear();
  RemoveDead();
}

void TweenManager::RemoveDead() {
  auto dead = [this](std::unique_ptr<TweenCore>& slot) {
    if (!slot) return true;
    if (!slot->killed) return false;
    // Ids are erased while the cores still exist, because destroying a sequence would leave byId_
    // pointing at freed children. Empty slots skip this, as their adopted tween is still alive and
    // indexed.
    slot->ForEachNested([this](TweenCore& child) { byId_.erase(child.id); });
    byId_.erase(slot->id);
    return true;
  };
  std::erase_if(active_, dead);
  std::erase_if(pending_, dead);
}

}  // namespace ws
