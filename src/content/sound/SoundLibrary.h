#pragma once
// Every sound of the game, synthesised at start-up (under a tenth of a
// second in an optimised build): the named effects, the tools' loops and the
// music tracks. Deterministic: the same build gives the same samples.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class AudioClip;

class SoundLibrary {
 public:
  static constexpr int kSampleRate = 44100;

  // Tool loops (play with loop on; the chisel's pitch may follow the cut).
  static constexpr std::string_view kChiselLoop = "loop_chisel";
  static constexpr std::string_view kSandingLoop = "loop_sanding";
  static constexpr std::string_view kSpongeLoop = "loop_sponge";
  static constexpr std::string_view kSprayLoop = "loop_spray";
  static constexpr std::string_view kRouterLoop = "loop_router";
  static constexpr std::string_view kLaserLoop = "loop_laser";
  static constexpr std::string_view kPeelLoop = "loop_peel";
  // The stencil paper laid on the board (one-shot).
  static constexpr std::string_view kPaperStick = "sfx_paper_stick";

  // Builds every clip.
  static SoundLibrary Build();

  // The clip of that name, or nullptr.
  std::shared_ptr<AudioClip> Get(std::string_view name) const;
  // One-shot effects, for SoundEffectOneShotInstance::clips.
  const std::vector<std::shared_ptr<AudioClip>>& effects() const { return effects_; }
  // Seamless loops of the tools.
  const std::vector<std::shared_ptr<AudioClip>>& loops() const { return loops_; }
  // Seamless music tracks, for the game flow's music AudioVariantGroup.
  const std::vector<std::shared_ptr<AudioClip>>& music() const { return music_; }

 private:
  std::vector<std::shared_ptr<AudioClip>> effects_;
  std::vector<std::shared_ptr<AudioClip>> loops_;
  std::vector<std::shared_ptr<AudioClip>> music_;
};

}  // namespace ws
