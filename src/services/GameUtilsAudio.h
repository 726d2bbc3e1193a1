#pragma once
// The audio part of GameUtils: the settings switches drive the mixer of the
// game flow's MasterAudio.
namespace ws {
class MasterAudio;
}

namespace ws::GameUtils {

// Registers the game flow's MasterAudio (at wake-up); it must stay alive
// until replaced or cleared with nullptr.
void SetMasterAudio(MasterAudio* masterAudio);
// The registered MasterAudio, or nullptr.
MasterAudio* GetMasterAudio();

// Music channel to volume 1 (0 dB) when on, 0 (-80 dB) when off; sounds
// already playing follow at once. Does nothing before SetMasterAudio.
void SetMusicEnabled(bool flag);
// The same for the effect channel.
void SetSoundEnabled(bool flag);
// Both channels from OptionSetting's musicEnabled and soundEnabled (start-up).
void ApplyAudioSettings();

}  // namespace ws::GameUtils
