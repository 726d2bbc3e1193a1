/*
 * Keeps the groups in a list that is searched by group name for routing and by parameter name for
 * volume. Levels are stored in decibels and become a linear gain only when GroupGain is asked for
 * one.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace ws {

std::unique_ptr<AudioMixer> AudioMixer::CreateDefault() {
  auto mixer = std::make_unique<AudioMixer>();
  mixer->AddGroup(std::string(kMusicGroup), std::string(kMusicVolume));
  mixer->AddGroup(std::string(kEffectGroup), std::string(kEffectVolume));
  return mixer;
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, std::string volumeParameter) {
  // Each group has its own allocation, so when the vector grows only the pointers move and
  // references already handed out stay valid.
  groups_.push_back(std::make_unique<AudioMixerGroup>(
      AudioMixerGroup{.name = std::move(name), .volumeParameter = std::move(volumeParameter)}));
  ++version_;
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name == name) return g.get();
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  if (std::isnan(db)) {
    log::warn("audio mixer: ignoring NaN for '{}'", parameter);
    return false;
  }
  for (auto& g : groups_) {
    // The first group with this parameter name is the one that is set.
    if (g->volumeParameter != parameter) continue;
    g->volumeDb = std::clamp(db, kMinDb, kMaxDb);
    ++version_;
    return true;
  }
  log::warn("audio mixer: no exposed parameter '{}'", parameter);
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  for (const auto& g : groups_) {
    if (g->volumeParameter != parameter) continue;
    db = g->volumeDb;
    return true;
  }
  return false;
}

float AudioMixer::GroupGain(const AudioMixerGroup* group) const {
  return group ? DbToGain(group->volumeDb) : 1.0f;
}

float AudioMixer::DbToGain(float db) {
  // Written as a negation so that NaN also gives silence.
  if (!(db > kMinDb)) return 0.0f;
  // -20 dB gives 0.1 and 0 dB gives 1; the cap at 20 dB limits the gain to 10.
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

}  // namespace ws
