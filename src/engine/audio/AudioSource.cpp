/*
 * Plays clips by driving backend voices: one main voice, made on the first Play and then kept, and
 * a small pool for one-shots. Play and PlayOneShot get the clip's buffer from AudioSystem, set up
 * a voice and start it. After that, Sync carries changes of volume, pitch, pan and group level to
 * the voices, comparing them with the values last sent. Voice ids belong to the current backend,
 * so ReleaseVoices must run before that backend goes away.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSceneSystem.h"
#include "engine/audio/AudioSystem.h"

namespace ws {

AudioSource::AudioSource() { AudioSystem::Instance().Register(*this); }

AudioSource::~AudioSource() {
  // A source used as a plain object may never get OnDestroy, so the voices are released here too.
  // A second release does nothing, since the first one clears the ids.
  ReleaseVoices();
  AudioSystem::Instance().Unregister(*this);
}

float AudioSource::EffectiveGain() const {
  if (mute) return 0;
  // A volume of 0.5 in a group at -20 dB gives 0.5 * 0.1 = 0.05.
  return std::max(volume, 0.0f) * AudioSystem::Instance().mixer().GroupGain(outputAudioMixerGroup);
}

float AudioSource::EffectivePan() const { return std::clamp(panStereo, -1.0f, 1.0f); }

bool AudioSource::EnsureMainVoice() {
  if (!mainVoice_) {
    mainVoice_ = AudioSystem::Instance().backend().CreateVoice();
    // Gain, pan and loop get values that they can't really have, so the next Sync sees them as
    // changed and sends them to the new voice.
    sentGain_ = -1, sentPitch_ = 0, sentPan_ = 2, sentLoop_ = -1;
  }
  return mainVoice_ != 0;
}

void AudioSource::Play() {
  if (!canPlay_ || !clip) return;
  AudioSystem& audio = AudioSystem::Instance();
  const AudioBufferId buffer = audio.BufferFor(*clip);
  if (!buffer || !EnsureMainVoice()) return;
  AudioBackend& out = audio.backend();
  // The buffer is set only when the clip differs from the one on the voice. Ids are compared
  // rather than addresses, because a new clip may be allocated where a freed one was.
  if (mainClipId_ != clip->id()) {
    out.SetBuffer(mainVoice_, buffer);
    mainClipId_ = clip->id();
  }
  paused_ = false;
  // The settings go out before the voice starts, so the sound doesn't begin with old ones.
  Sync();
  out.Play(mainVoice_);
}

void AudioSource::Pause() {
  AudioBackend& out = AudioSystem::Instance().backend();
  if (mainVoice_) out.Pause(mainVoice_);
  for (const OneShot& s : oneShots_) out.Pause(s.voice);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  AudioBackend& out = AudioSystem::Instance().backend();
  if (mainVoice_) out.Resume(mainVoice_);
  for (const OneShot& s : oneShots_) out.Resume(s.voice);
  paused_ = false;
}

// The voices are stopped but kept for the next play; ReleaseVoices is what gives them back.
void AudioSource::Stop() {
  AudioBackend& out = AudioSystem::Instance().backend();
  if (mainVoice_) out.Stop(mainVoice_);
  for (const OneShot& s : oneShots_) out.Stop(s.voice);
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  return mainVoice_ && AudioSystem::Instance().backend().IsPlaying(mainVoice_);
}

bool AudioSource::isPlayingOneShot() const {
  const AudioBackend& out = AudioSystem::Instance().backend();
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return out.IsPlaying(s.voice); });
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!canPlay_ || !oneShot) return;
  AudioSystem& audio = AudioSystem::Instance();
  AudioBackend& out = audio.backend();
  const AudioBufferId buffer = audio.BufferFor(*oneShot);
  if (!buffer) return;

  // A finished voice is reused (a paused one is not: it is waiting for
  // UnPause); past the cap the oldest sound is cut.
  OneShot* slot = nullptr;
  if (!paused_)
    for (OneShot& s : oneShots_)
      if (!out.IsPlaying(s.voice)) {
        slot = &s;
        break;
      }
  // The output may run out of voices before the cap is reached; the oldest one-shot is then cut in
  // the same way.
  if (!slot && static_cast<int>(oneShots_.size()) < kMaxOneShots) {
    if (const AudioVoiceId v = out.CreateVoice()) slot = &oneShots_.emplace_back(OneShot{.voice = v});
  }
  if (!slot) {
    if (oneShots_.empty()) return;  // the output has no voices left at all
    // Reusing a slot gives it a new serial, so the lowest serial is the oldest sound wherever it
    // sits. With serials 1 to 12 all playing, the next one-shot takes the slot of 1 and becomes
    // 13.
    slot = &*std::min_element(oneShots_.begin(), oneShots_.end(),
                              [](const OneShot& a, const OneShot& b) { return a.serial < b.serial; });
  }
  slot->volumeScale = std::max(volumeScale, 0.0f);
  slot->serial = ++oneShotSerial_;
  // SetBuffer also stops the voice, which ends the sound being cut.
  out.SetBuffer(slot->voice, buffer);
  out.SetLoop(slot->voice, false);
  // Settings are sent directly because Sync skips values that haven't changed for the source, and
  // a reused voice would keep the gain of its previous sound.
  out.SetGain(slot->voice, EffectiveGain() * slot->volumeScale);
  out.SetPitch(slot->voice, pitch);
  out.SetPan(slot->voice, EffectivePan());
  out.Play(slot->voice);
}

void AudioSource::Sync() {
  if (!mainVoice_ && oneShots_.empty()) return;
  AudioBackend& out = AudioSystem::Instance().backend();
  const float gain = EffectiveGain();
  const float pan = EffectivePan();
  const bool gainChanged = gain != sentGain_;
  const bool pitchChanged = pitch != sentPitch_;
  const bool panChanged = pan != sentPan_;
  if (mainVoice_) {
    if (gainChanged) out.SetGain(mainVoice_, gain);
    if (pitchChanged) out.SetPitch(mainVoice_, pitch);
    if (panChanged) out.SetPan(mainVoice_, pan);
    if (sentLoop_ != static_cast<int>(loop)) out.SetLoop(mainVoice_, loop);
  }
  for (const OneShot& s : oneShots_) {
    // The sent gain is kept once per source, without volumeScale, so each one-shot applies its own
    // scale here.
    if (gainChanged) out.SetGain(s.voice, gain * s.volumeScale);
    if (pitchChanged) out.SetPitch(s.voice, pitch);
    if (panChanged) out.SetPan(s.voice, pan);
  }
  sentGain_ = gain;
  sentPitch_ = pitch;
  sentPan_ = pan;
  sentLoop_ = static_cast<int>(loop);
}

void AudioSource::ReleaseVoices() {
  AudioBackend& out = AudioSystem::Instance().backend();
  if (mainVoice_) out.DestroyVoice(mainVoice_);
  for (const OneShot& s : oneShots_) out.DestroyVoice(s.voice);
  mainVoice_ = 0;
  mainClipId_ = 0;
  oneShots_.clear();
  paused_ = false;
  sentGain_ = -1, sentPitch_ = 0, sentPan_ = 2, sentLoop_ = -1;
}

void AudioSource::OnEnable() {
  canPlay_ = true;
  // Asking for the system makes the scene create it if needed, and its LateFrame is what leads to
  // Sync each frame.
  scene().System<AudioSceneSystem>();
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // Play and PlayOneShot do nothing from here until OnEnable. The flag starts as true so that a
  // plain object can play without being enabled.
  canPlay_ = false;
}

void AudioSource::OnDestroy() { ReleaseVoices(); }

}  // namespace ws
