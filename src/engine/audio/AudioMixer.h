#pragma once
// A mixer of named groups, each with one exposed volume parameter in decibels
// (0 dB = unity, -80 dB = silent). Sources route into a group; a change of a
// group's volume reaches the sounds already playing at the next audio update.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

struct AudioMixerGroup {
  std::string name;
  // The exposed parameter that sets this group's volume ("MusicVolume").
  std::string volumeParameter;
  float volumeDb = 0;
};

class AudioMixer {
 public:
  static constexpr float kMinDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;
  // The game's two channels.
  static constexpr std::string_view kMusicGroup = "Music";
  static constexpr std::string_view kEffectGroup = "Effect";
  static constexpr std::string_view kMusicVolume = "MusicVolume";
  static constexpr std::string_view kEffectVolume = "EffectVolume";

  // A mixer with the "Music" and "Effect" groups at 0 dB.
  static std::unique_ptr<AudioMixer> CreateDefault();

  // Adds a group; the reference stays valid for the mixer's life.
  AudioMixerGroup& AddGroup(std::string name, std::string volumeParameter);
  AudioMixerGroup* FindGroup(std::string_view name) const;

  // Sets an exposed parameter in dB (clamped to [-80, 20]); false when the name
  // is unknown or the value is not a number, and nothing changes then.
  bool SetFloat(std::string_view parameter, float db);
  // Reads an exposed parameter; false when the name is unknown.
  bool GetFloat(std::string_view parameter, float& db) const;

  // The linear gain of a group (1 for no group).
  float GroupGain(const AudioMixerGroup* group) const;
  // Linear gain of a level in dB; exactly 0 at -80 dB and below.
  static float DbToGain(float db);

  // Bumped on every change, so listeners can skip work when nothing moved.
  unsigned version() const { return version_; }

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  unsigned version_ = 0;
};

}  // namespace ws
