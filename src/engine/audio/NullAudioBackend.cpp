/*
 * Simulates an output by keeping buffers and voices in two vectors and advancing play positions in
 * Update. An id is a slot's index plus one, which leaves 0 to mean none. Freed slots are marked as
 * not live and reused, and the vectors never shrink, so other ids keep their meaning. Calls with
 * an unknown voice id do nothing, because each goes through Get or FindVoice.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace ws {

AudioBufferId NullAudioBackend::UploadClip(const AudioClip& clip) {
  // Counts each upload ever made, so it doesn't fall when buffers are released.
  ++uploads_;
  Buffer b{.live = true, .clipName = clip.name, .length = clip.length(), .channels = clip.channels()};
  // The lowest free slot is taken first: with buffers 1 to 3 and 2 released, the next upload gets
  // id 2 again.
  for (size_t i = 0; i < buffers_.size(); ++i) {
    if (buffers_[i].live) continue;
    buffers_[i] = std::move(b);
    return static_cast<AudioBufferId>(i + 1);
  }
  buffers_.push_back(std::move(b));
  return static_cast<AudioBufferId>(buffers_.size());
}

void NullAudioBackend::ReleaseBuffer(AudioBufferId buffer) {
  if (buffer == 0 || buffer > buffers_.size()) return;
  buffers_[buffer - 1] = Buffer{};
}

AudioVoiceId NullAudioBackend::CreateVoice() {
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].live) continue;
    // The whole slot is overwritten, so no gain, loop flag or buffer carries over from its
    // previous user.
    voices_[i] = Voice{.live = true};
    return static_cast<AudioVoiceId>(i + 1);
  }
  voices_.push_back(Voice{.live = true});
  return static_cast<AudioVoiceId>(voices_.size());
}

void NullAudioBackend::DestroyVoice(AudioVoiceId voice) {
  if (Voice* v = Get(voice)) *v = Voice{};
}

// The result points into voices_, so don't hold it across CreateVoice, which may grow the vector
// and move its elements.
NullAudioBackend::Voice* NullAudioBackend::Get(AudioVoiceId voice) {
  if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].live) return nullptr;
  return &voices_[voice - 1];
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(AudioVoiceId voice) const {
  // The cast only lets both versions share one lookup; Get changes nothing.
  return const_cast<NullAudioBackend*>(this)->Get(voice);
}

const NullAudioBackend::Buffer* NullAudioBackend::FindBuffer(AudioBufferId buffer) const {
  if (buffer == 0 || buffer > buffers_.size() || !buffers_[buffer - 1].live) return nullptr;
  return &buffers_[buffer - 1];
}

std::string NullAudioBackend::ClipNameOf(AudioVoiceId voice) const {
  const Voice* v = FindVoice(voice);
  const Buffer* b = v ? FindBuffer(v->buffer) : nullptr;
  return b ? b->clipName : std::string();
}

void NullAudioBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
  if (Voice* v = Get(voice)) {
    // The id is stored without a check and looked up on use, so an unknown buffer acts like no
    // data.
    v->buffer = buffer;
    v->state = State::Stopped;
    v->position = 0;
  }
}

void NullAudioBackend::SetGain(AudioVoiceId voice, float gain) {
  if (Voice* v = Get(voice)) v->gain = std::max(gain, 0.0f);
}
void NullAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
  if (Voice* v = Get(voice)) v->pitch = pitch;
}
void NullAudioBackend::SetPan(AudioVoiceId voice, float pan) {
  if (Voice* v = Get(voice)) v->pan = std::clamp(pan, -1.0f, 1.0f);
}
void NullAudioBackend::SetLoop(AudioVoiceId voice, bool loop) {
  if (Voice* v = Get(voice)) v->loop = loop;
}

void NullAudioBackend::Play(AudioVoiceId voice) {
  Voice* v = Get(voice);
  if (!v) return;
  const Buffer* b = FindBuffer(v->buffer);
  // The call is recorded before the data check, so playing a voice with no buffer still appears,
  // with an empty clip name. Gain and pitch are those set at this moment; later changes don't
  // alter the record.
  plays_.push_back({voice, b ? b->clipName : std::string(), v->gain, v->pitch});
  v->position = 0;
  // A voice without data ends at once, as a real device's would.
  v->state = b && b->length > 0 ? State::Playing : State::Stopped;
}

void NullAudioBackend::Pause(AudioVoiceId voice) {
  // Only a playing voice can become paused, so Resume can't start one that was stopped or has
  // finished.
  if (Voice* v = Get(voice); v && v->state == State::Playing) v->state = State::Paused;
}
void NullAudioBackend::Resume(AudioVoiceId voice) {
  if (Voice* v = Get(voice); v && v->state == State::Paused) v->state = State::Playing;
}
void NullAudioBackend::Stop(AudioVoiceId voice) {
  if (Voice* v = Get(voice)) {
    v->state = State::Stopped;
    v->position = 0;
  }
}

bool NullAudioBackend::IsPlaying(AudioVoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v && v->state == State::Playing;
}

void NullAudioBackend::Update(float dt) {
  for (Voice& v : voices_) {
    if (!v.live || v.state != State::Playing) continue;
    const Buffer* b = FindBuffer(v.buffer);
    // If the buffer was released during play, the length is 0 and the voice stops in this update.
    const float length = b ? b->length : 0;
    // Pitch scales the time: 0.5 s at pitch 2 moves 1 s through the clip. A negative pitch also
    // moves forward.
    v.position += dt * std::abs(v.pitch);
    if (v.position < length) continue;
    if (v.loop && length > 0) {
      // The overshoot is kept so that loops don't drift: in a 1 s clip, position 1.25 continues
      // from 0.25. A long frame may pass several loops at once. The length check above keeps fmod
      // from dividing by zero.
      v.position = std::fmod(v.position, length);
    } else {
      v.state = State::Stopped;
      v.position = 0;
    }
  }
}

int NullAudioBackend::liveVoiceCount() const {
  // Destroyed voices leave their slots behind, so the live flags are counted, not the vector's
  // size.
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.live; }));
}
int NullAudioBackend::liveBufferCount() const {
  return static_cast<int>(std::count_if(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return b.live; }));
}

}  // namespace ws
