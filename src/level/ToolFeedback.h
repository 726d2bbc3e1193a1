#pragma once
// What a tool gives back while it works the piece: its sound (faded in on
// contact, its pitch following the motion, panned with the tool), its
// particles, and short haptic pulses no closer than an interval. The effect
// outlives the last contact by `effectSeconds`, so a stroke sounds whole.
// A tool held in the work (a router) buzzes instead: a repeating haptic
// pattern that runs while `Buzz` keeps being called and stops shortly after.
#include <array>
#include <cstdint>

#include "engine/Handle.h"
#include "engine/Tween.h"

namespace ws {

class AudioSource;
class ToolParticles;

class ToolFeedback {
 public:
  Handle<AudioSource> audioSource;
  Handle<ToolParticles> particles;
  // Volume of the sound at full effect.
  float maxSoundVolume = 0.75f;
  // Pitch range; the motion picks a point in it.
  float minPitch = 1;
  float maxPitch = 1;
  // Share of the pitch gap closed per second (at 60 frames a second).
  float pitchRate = 25;
  // Seconds the effect lasts after the last contact.
  float effectSeconds = 0.5f;

  // Seconds left of the effect.
  float contactEffectTime = 0;
  bool isEffectActive = false;
  float currentPitch = 1;
  float targetPitch = 1;
  // Seconds until the next haptic pulse is allowed.
  float vibrateResetTime = 0;
  // The buzz: milliseconds wait, on, off, on, off, repeated from the start.
  std::array<int64_t, 5> buzzPattern{0, 1, 1, 1, 1};
  // Seconds the buzz outlasts the last Buzz call.
  float buzzSeconds = 0.05f;
  bool isBuzzing = false;
  // Seconds left of the buzz.
  float buzzResetTime = 0;

  // Contact begins: the sound fades up to full volume, the particles start.
  void BeginContact();
  // The tool is working this frame: the effect lasts another `effectSeconds`.
  void KeepAlive() { contactEffectTime = effectSeconds; }
  // A contact that went on while the effect had run out starts it again.
  void ResumeIfStopped();
  // The sound, particles and buzz stop at once.
  void Stop();
  // The same, but the sound pauses (a contact that ends, to rub on later).
  void Pause();
  // Per frame: the pitch follows, the volume fades with the remaining effect,
  // and the effect stops once it has run out; so does the buzz.
  void Update(float dt);
  // `t` 0..1 places the target pitch between minPitch and maxPitch.
  void SetPitch01(float t);
  // -1 (left) .. 1 (right), while the effect plays.
  void SetPan(float pan);
  // One pulse of `milliseconds` when vibration is on and the last pulse is
  // `interval` seconds old.
  void Pulse(int64_t milliseconds, float interval);
  // Starts the buzz (when vibration is on and it is not running) and keeps it
  // for another `buzzSeconds`.
  void Buzz();
  // Cancels a running buzz.
  void StopBuzz();
  // Kills the volume fade and the buzz (the tool is going away).
  void Release();
};

}  // namespace ws
