/*
 * Turns the music and sound options into full or zero volume on a MasterAudio that is pointed to
 * but not owned. SetMasterAudio only stores the pointer and the setters do nothing without one, so
 * ApplyAudioSettings has to be called after it.
 */
#include "services/GameUtilsAudio.h"

#include "engine/ProcessValues.h"
#include "progress/OptionSetting.h"
#include "services/MasterAudio.h"

namespace ws::GameUtils {
namespace {
MasterAudio* gMasterAudio = nullptr;
const ProcessValue gMasterAudioReset{gMasterAudio};
}

void SetMasterAudio(MasterAudio* masterAudio) { gMasterAudio = masterAudio; }
MasterAudio* GetMasterAudio() { return gMasterAudio; }

void SetMusicEnabled(bool flag) {
  if (gMasterAudio) gMasterAudio->SetMusicVolume(flag ? 1.0f : 0.0f);
}

void SetSoundEnabled(bool flag) {
  if (gMasterAudio) gMasterAudio->SetEffectVolume(flag ? 1.0f : 0.0f);
}

void ApplyAudioSettings() {
  SetMusicEnabled(OptionSetting::musicEnabled);
  SetSoundEnabled(OptionSetting::soundEnabled);
}

}  // namespace ws::GameUtils
