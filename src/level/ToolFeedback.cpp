/*
 * Ties a tool's sound, particles and vibration to its contact with the work. BeginContact starts
 * the effect and KeepAlive refills its remaining time. Update counts that time down, shapes volume
 * and pitch from it, and calls Stop when it runs out. The buzz has its own timer, which Buzz
 * refills and Update counts down even when no effect is active.
 */
#include "level/ToolFeedback.h"

#include <algorithm>

#include "engine/Haptics.h"
#include "engine/TweenManager.h"
#include "engine/audio/AudioSource.h"
#include "level/ToolMotion.h"
#include "level/ToolParticles.h"
#include "progress/OptionSetting.h"

namespace ws {

void ToolFeedback::BeginContact() {
  if (AudioSource* source = audioSource.Get()) {
    // Ends an earlier fade on this source, so that two tweens don't write its volume at once.
    TweenManager::Instance().KillTarget(source);
    source->Play();
    // Up to full volume at 1.8 a second from wherever it is.
    const float duration = std::max(0.0f, (maxSoundVolume - source->volume) / 1.8f);
    Handle<AudioSource> h = audioSource;
    Tween::To<float>([h] { return h ? h->volume : 0.0f; },
                     [h](float v) {
                       if (h) h->volume = v;
                     },
                     maxSoundVolume, duration)
        .SetTarget(source);
  }
  if (particles) particles->Play();
  KeepAlive();
  isEffectActive = true;
}

void ToolFeedback::ResumeIfStopped() {
  // Needs time left on the effect, so KeepAlive has to come first after it has run out.
  if (isEffectActive || contactEffectTime <= 0) return;
  if (particles) particles->Play();
  if (audioSource) audioSource->Play();
  isEffectActive = true;
}

void ToolFeedback::Stop() {
  if (particles) particles->Stop();
  if (audioSource) audioSource->Stop();
  isEffectActive = false;
  StopBuzz();
}

void ToolFeedback::Pause() {
  if (particles) particles->Stop();
  if (audioSource) audioSource->Pause();
  isEffectActive = false;
  StopBuzz();
}

void ToolFeedback::Update(float dt) {
  // Stands before the early return so that a buzz also ends while the effect is inactive.
  if (isBuzzing) {
    buzzResetTime -= dt;
    if (buzzResetTime < 0) StopBuzz();
  }
  if (!isEffectActive) return;
  currentPitch += ToolMotion::Approach(pitchRate, dt) * (targetPitch - currentPitch);
  if (audioSource) {
    // Full volume holds until 0.25 seconds are left, then falls in a straight line: at 0.1 seconds
    // the factor is 0.4, which gives 0.3 with a maximum of 0.75.
    audioSource->volume = std::min(4.0f * contactEffectTime, 1.0f) * maxSoundVolume;
    audioSource->pitch = currentPitch;
  }
  contactEffectTime -= dt;
  if (contactEffectTime < 0) Stop();
}

// With a range of 0.8 to 1.2, t = 0.5 gives 1.0. Only the target changes here; Update eases
// currentPitch towards it.
void ToolFeedback::SetPitch01(float t) { targetPitch = minPitch + std::clamp(t, 0.0f, 1.0f) * (maxPitch - minPitch); }

void ToolFeedback::SetPan(float pan) {
  if (isEffectActive && audioSource) audioSource->panStereo = std::clamp(pan, -1.0f, 1.0f);
}

void ToolFeedback::Pulse(int64_t milliseconds, float interval) {
  if (vibrateResetTime > 0 || !OptionSetting::vibrateEnabled) return;
  if (Haptics* haptics = Haptics::Current()) haptics->Vibrate(milliseconds);
  vibrateResetTime = interval;
}

void ToolFeedback::Buzz() {
  if (!isBuzzing && OptionSetting::vibrateEnabled)
    if (Haptics* haptics = Haptics::Current()) {
      haptics->VibratePattern(buzzPattern, 0);
      isBuzzing = true;
    }
  // Refilled on every call, while the pattern is started only once, so repeated calls extend a
  // running buzz without restarting it.
  buzzResetTime = buzzSeconds;
}

void ToolFeedback::StopBuzz() {
  if (!isBuzzing) return;
  if (Haptics* haptics = Haptics::Current()) haptics->Cancel();
  isBuzzing = false;
}

void ToolFeedback::Release() {
  // The fade is registered under the source as its target, so the source is the key that finds it.
  if (audioSource) TweenManager::Instance().KillTarget(audioSource.Get());
  StopBuzz();
}

}  // namespace ws
