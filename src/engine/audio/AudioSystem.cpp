/*
 * Connects sources, clips and the output. Sources register themselves and get clip buffers through
 * BufferFor, and Update pushes their settings before the backend advances. Voice and buffer ids
 * mean something only to the backend that issued them, so each change of backend goes through
 * ReleaseAll first.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

namespace ws {

AudioSystem& AudioSystem::Instance() {
  // Never destroyed: sources and clips may outlive any static order. The app
  // closes the device with SetBackend(nullptr) before it exits.
  static AudioSystem* instance = new AudioSystem();
  return *instance;
}

AudioSystem::AudioSystem()
    : backend_(std::make_unique<NullAudioBackend>()), mixer_(AudioMixer::CreateDefault()) {
  // These pointers can be kept because the mixer never removes or moves a group.
  music_ = mixer_->FindGroup(AudioMixer::kMusicGroup);
  effect_ = mixer_->FindGroup(AudioMixer::kEffectGroup);
}

void AudioSystem::ReleaseAll() {
  // Voices go before buffers, since a buffer may be released only when no voice plays it.
  for (AudioSource* s : sources_) s->ReleaseVoices();
  for (const auto& [clip, buffer] : buffers_)
    if (buffer) backend_->ReleaseBuffer(buffer);
  buffers_.clear();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  ReleaseAll();
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  log::info("audio: output '{}'", backend_->name());
}

AudioBufferId AudioSystem::BufferFor(const AudioClip& clip) {
  // An entry stays until ReleaseAll, even if its clip is gone. Clip ids aren't reused, so a later
  // clip can't match it.
  auto it = buffers_.find(clip.id());
  if (it != buffers_.end()) return it->second;
  const AudioBufferId buffer = backend_->UploadClip(clip);
  // A failure is remembered too, so a broken clip is reported once, not per play.
  if (!buffer) log::warn("audio: could not upload clip '{}'", clip.name);
  buffers_.emplace(clip.id(), buffer);
  return buffer;
}

void AudioSystem::Update(float dt) {
  for (AudioSource* s : sources_) s->Sync();
  backend_->Update(dt);
}

void AudioSystem::Register(AudioSource& source) { sources_.push_back(&source); }

void AudioSystem::Unregister(AudioSource& source) {
  // The last source takes the freed place, so nothing shifts and the list keeps no particular
  // order.
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  assert(it != sources_.end() && "AudioSystem: source was not registered");
  if (it == sources_.end()) return;
  *it = sources_.back();
  sources_.pop_back();
}

void AudioSystem::Reset() {
  ReleaseAll();
  backend_ = std::make_unique<NullAudioBackend>();
  // The mixer is kept and only its levels are reset, so group pointers held by sources remain
  // valid.
  mixer_->SetFloat(AudioMixer::kMusicVolume, 0);
  mixer_->SetFloat(AudioMixer::kEffectVolume, 0);
}

}  // namespace ws
