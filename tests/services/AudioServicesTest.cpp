/*
 * Follows the game's sound calls to the audio output: switches set mixer levels, players choose
 * clips, and a null backend records the plays with gain and pitch. The audio system, the
 * registered master and the option switches are shared by the whole process, so the fixture sets
 * them before a test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "progress/OptionSetting.h"
#include "services/AudioUtils.h"
#include "services/AudioVariantGroup.h"
#include "services/GameUtilsAudio.h"
#include "services/MasterAudio.h"
#include "services/SoundEffectOneShotInstance.h"

namespace ws {
namespace {

// Uses 1000 samples per second, so the default of 0.5 s makes 500 samples.
std::shared_ptr<AudioClip> Clip(std::string name, float seconds = 0.5f) {
  return AudioClip::CreateFloat(std::move(name), 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f));
}

// The scale is linear in decibels, -80 plus 80 times the volume, with the volume limited to 0 to
// 1. So 0.25 gives -60 dB, and 2 gives 0 dB like 1.
TEST(MasterAudio, VolumeMapsLinearlyOntoDecibels) {
  struct Case {
    float volume, db;
  } cases[] = {{1, 0}, {0, -80}, {0.5f, -40}, {0.25f, -60}, {2, 0}, {-0.01f, -80}, {-5, -80}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MasterAudio::VolumeToDb(c.volume), c.db) << c.volume;
}

class AudioServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<NullAudioBackend>();
    // The audio system takes ownership of the backend in the next line; out only borrows it and
    // must not be used after TearDown.
    out = backend.get();
    audio().SetBackend(std::move(backend));
    master.audioMixer = &audio().mixer();
    GameUtils::SetMasterAudio(&master);
    OptionSetting::musicEnabled = OptionSetting::soundEnabled = true;
  }
  void TearDown() override {
    GameUtils::SetMasterAudio(nullptr);
    OptionSetting::musicEnabled = OptionSetting::soundEnabled = true;
    audio().Reset();
  }
  static AudioSystem& audio() { return AudioSystem::Instance(); }
  float Db(const char* parameter) {
    // No test expects 99, so an unknown parameter fails the check instead of passing as 0 dB.
    float db = 99;
    audio().mixer().GetFloat(parameter, db);
    return db;
  }
  // The shared effects player, woken with the given clips.
  SoundEffectOneShotInstance& MakePlayer(std::vector<std::shared_ptr<AudioClip>> clips) {
    SceneObject& obj = scene.CreateObject("sfx");
    // Kept inactive while it is filled, because the player builds its clip pool from clips when it
    // wakes.
    obj.SetActive(false);
    auto& source = obj.AddComponent<AudioSource>();
    source.outputAudioMixerGroup = audio().effectGroup();
    auto& player = obj.AddComponent<SoundEffectOneShotInstance>();
    player.clips = std::move(clips);
    player.audioSource = &source;
    obj.SetActive(true);
    return player;
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const auto& p : out->plays()) names.push_back(p.clipName);
    return names;
  }

  NullAudioBackend* out = nullptr;
  MasterAudio master;
  ManualClock clock;
  Scene scene{clock};
};

TEST_F(AudioServicesTest, SwitchesSetTheChannels) {
  GameUtils::SetMusicEnabled(false);
  EXPECT_EQ(Db("MusicVolume"), -80);
  EXPECT_EQ(Db("EffectVolume"), 0);
  GameUtils::SetMusicEnabled(true);
  EXPECT_EQ(Db("MusicVolume"), 0);
  GameUtils::SetSoundEnabled(false);
  EXPECT_EQ(Db("EffectVolume"), -80);
  EXPECT_EQ(Db("MusicVolume"), 0);

  // The options are set directly here, so the levels change only when ApplyAudioSettings carries
  // them to the mixer.
  OptionSetting::musicEnabled = false;
  OptionSetting::soundEnabled = true;
  GameUtils::ApplyAudioSettings();
  EXPECT_EQ(Db("MusicVolume"), -80);
  EXPECT_EQ(Db("EffectVolume"), 0);
}

TEST_F(AudioServicesTest, SwitchesWithoutARegisteredMixerDoNothing) {
  GameUtils::SetMasterAudio(nullptr);
  GameUtils::SetMusicEnabled(false);
  EXPECT_EQ(Db("MusicVolume"), 0);
}

// The clip lasts 30 s so that it cannot end during the test. Following one voice ID shows that the
// same playback falls silent and returns, rather than being restarted.
TEST_F(AudioServicesTest, MusicSwitchSilencesTheTrackAlreadyPlaying) {
  SceneObject& obj = scene.CreateObject("music");
  auto& source = obj.AddComponent<AudioSource>();
  source.outputAudioMixerGroup = audio().musicGroup();
  auto& group = obj.AddComponent<AudioVariantGroup>();
  group.audioClips = {Clip("track", 30)};
  group.audioSource = &source;
  group.Play(0);
  ASSERT_TRUE(source.isPlaying());
  const AudioVoiceId voice = out->plays().back().voice;
  EXPECT_EQ(out->FindVoice(voice)->gain, 1);

  GameUtils::SetMusicEnabled(false);
  scene.Step(1.0f / 60);
  EXPECT_EQ(out->FindVoice(voice)->gain, 0);
  EXPECT_TRUE(source.isPlaying()) << "muted, not stopped";
  GameUtils::SetMusicEnabled(true);
  scene.Step(1.0f / 60);
  EXPECT_EQ(out->FindVoice(voice)->gain, 1);
}

TEST_F(AudioServicesTest, AudioUtilsPlayTheirNamedEffects) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const char* n : {"sfx_coin", "sfx_coin_unlock", "sfx_claim_coin", "button", "sfx_star_1", "sfx_star_2",
                        "sfx_star_3", "sfx_open", "sfx_completed"})
    clips.push_back(Clip(n));
  MakePlayer(clips);

  AudioUtils::PlayStars(2);
  AudioUtils::PlayAddCoin();
  AudioUtils::PlayUnlockCoin();
  AudioUtils::PlayClaimCoin();
  AudioUtils::PlayButtonClick();
  AudioUtils::PlayPopupOpen();
  AudioUtils::PlayLevelCompleted();
  EXPECT_EQ(Played(), (std::vector<std::string>{"sfx_star_2", "sfx_coin", "sfx_coin_unlock", "sfx_claim_coin",
                                                "button", "sfx_open", "sfx_completed"}));
  for (const auto& p : out->plays()) {
    EXPECT_EQ(p.gain, 1);
    EXPECT_EQ(p.pitch, 1);
  }
}

// Three ways to find nothing: no clip for a fourth star, a name that differs in case, and a null
// clip.
TEST_F(AudioServicesTest, UnknownNamePlaysNothing) {
  auto& player = MakePlayer({Clip("button")});
  AudioUtils::PlayStars(4);
  player.PlayAudioClip("Button", 1, 1);
  player.PlayAudioClip(nullptr);
  EXPECT_TRUE(out->plays().empty());
}

// The gain is the call's volume times the channel level as a factor: -6.0206 dB is about 0.5, and
// 0.5 times 0.5 gives 0.25. With the channel off, the play is still recorded.
TEST_F(AudioServicesTest, PlayAudioClipUsesVolumePitchAndTheEffectChannel) {
  auto& player = MakePlayer({Clip("button")});
  GameUtils::SetSoundEnabled(true);
  audio().mixer().SetFloat("EffectVolume", -6.0206f);
  player.PlayAudioClip("button", 0.5f, 1.25f);
  ASSERT_EQ(out->plays().size(), 1u);
  EXPECT_NEAR(out->plays()[0].gain, 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(out->plays()[0].pitch, 1.25f);

  player.PlayAudioClip(Clip("other"));
  EXPECT_FLOAT_EQ(out->plays()[1].pitch, 1) << "the clip form plays at pitch 1";

  GameUtils::SetSoundEnabled(false);
  player.PlayAudioClip("button", 1, 1);
  EXPECT_EQ(out->plays()[2].gain, 0) << "sound off: effects play silent";
}

// The null entry is skipped and the repeated name dropped, so four entries leave a pool of two.
TEST_F(AudioServicesTest, RepeatedNameKeepsTheFirstClip) {
  auto first = Clip("sfx_coin", 0.2f), second = Clip("sfx_coin", 0.9f);
  auto& player = MakePlayer({first, nullptr, second, Clip("button")});
  ASSERT_EQ(player.clipPool.size(), 2u);
  EXPECT_EQ(player.clipPool.at("sfx_coin"), first);
}

// Waking replaces the current player. When that one is destroyed, current becomes empty and does
// not fall back to the first player, which still exists.
TEST_F(AudioServicesTest, LastPlayerToWakeIsCurrent) {
  MakePlayer({Clip("button")});
  auto& later = MakePlayer({Clip("sfx_coin")});
  EXPECT_EQ(SoundEffectOneShotInstance::current.Get(), &later);
  AudioUtils::PlayButtonClick();
  EXPECT_TRUE(out->plays().empty()) << "only the current player is asked";

  scene.Destroy(later.sceneObject());
  scene.Step(1.0f / 60);
  EXPECT_FALSE(SoundEffectOneShotInstance::current);
  AudioUtils::PlayAddCoin();  // no player: nothing, no crash
  EXPECT_TRUE(out->plays().empty());
}

class VariantGroupTest : public AudioServicesTest {
 protected:
  void SetUp() override {
    AudioServicesTest::SetUp();
    SceneObject& obj = scene.CreateObject("music");
    source = &obj.AddComponent<AudioSource>();
    group = &obj.AddComponent<AudioVariantGroup>();
    group->audioClips = {Clip("a"), Clip("b"), Clip("c")};
    group->audioSource = source;
  }
  AudioSource* source = nullptr;
  AudioVariantGroup* group = nullptr;
};

// The index is taken modulo the three clips, so 7 plays b. Negative ones count from the end: the
// plain % of C++ leaves -1 as it is, and it has to be brought to 2, which is c.
TEST_F(VariantGroupTest, PlayWrapsTheIndex) {
  struct Case {
    int index;
    const char* clip;
  } cases[] = {{0, "a"}, {2, "c"}, {3, "a"}, {7, "b"}, {-1, "c"}, {-3, "a"}};
  for (const Case& c : cases) {
    group->Play(c.index);
    EXPECT_EQ(source->clip->name, c.clip) << c.index;
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(out->plays().back().clipName, c.clip);
  }
}

// 300 draws over three clips give about 100 each, so a count of 60 or less points to a skewed
// choice. The same seed must repeat the sequence draw by draw.
TEST_F(VariantGroupTest, PlayRandomPicksEveryClipAndRepeatsWithTheSeed) {
  std::map<std::string, int> counts;
  std::vector<std::string> first;
  Random::InitState(7);
  for (int i = 0; i < 300; ++i) {
    group->PlayRandom();
    ++counts[source->clip->name];
    first.push_back(source->clip->name);
  }
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [name, n] : counts) EXPECT_GT(n, 60) << name;

  Random::InitState(7);
  for (int i = 0; i < 300; ++i) {
    group->PlayRandom();
    ASSERT_EQ(source->clip->name, first[static_cast<size_t>(i)]);
  }
}

// The source is put back before the clips are cleared, so that each case is tested alone. With no
// clips, wrapping an index would divide by zero.
TEST_F(VariantGroupTest, EmptyGroupOrMissingSourcePlaysNothing) {
  group->audioSource.Reset();
  group->Play(1);
  group->PlayRandom();
  group->audioSource = source;
  group->audioClips.clear();
  group->Play(0);
  group->PlayRandom();
  EXPECT_TRUE(out->plays().empty());
}

}  // namespace
}  // namespace ws
