/*
 * Drives audio sources against a silent backend that records what it was asked to play, so no
 * sound device is needed and time moves only when a test moves it. A source's calls reach the
 * backend as voices through the shared AudioSystem; Update, called directly or by a scene's Step,
 * then advances playback and carries changed volume, pitch and pan to them. Since that system
 * outlives each test, the fixture installs a fresh backend before and resets it after. The last
 * test covers clip sample formats alone.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

namespace ws {
namespace {

// At 1000 samples a second, lengths are easy to follow: 0.5 s is 500 samples per channel, and two
// channels make 1000 values. The constant 0.25 serves only as non-silent content.
std::shared_ptr<AudioClip> Tone(std::string name, float seconds, int channels = 1) {
  return AudioClip::CreateFloat(std::move(name), channels, 1000,
                                std::vector<float>(static_cast<size_t>(seconds * 1000) * channels, 0.25f));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<NullAudioBackend>();
    // The plain pointer is taken before ownership moves to the audio system. A test that installs
    // another backend must not use it afterwards.
    out = backend.get();
    audio().SetBackend(std::move(backend));
  }
  void TearDown() override { audio().Reset(); }
  static AudioSystem& audio() { return AudioSystem::Instance(); }
  const NullAudioBackend::Voice* VoicePlaying(const std::string& clip) const {
    // plays() also lists starts that have since ended, so each is checked for still sounding. The
    // result is null when none is, and the tests that read it directly must have the clip playing.
    for (const auto& p : out->plays())
      if (p.clipName == clip && out->IsPlaying(p.voice)) return out->FindVoice(p.voice);
    return nullptr;
  }
  NullAudioBackend* out = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseUnPauseStopFollowTheClip) {
  AudioSource source;
  source.clip = Tone("a", 0.5f);
  EXPECT_FALSE(source.isPlaying());

  source.Play();
  EXPECT_TRUE(source.isPlaying());
  audio().Update(0.2f);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  audio().Update(1.0f);  // paused time does not count
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  // Played so far: 0.2 s before the pause and 0.2 s now, which is 0.4 of 0.5 s.
  audio().Update(0.2f);
  EXPECT_TRUE(source.isPlaying());
  audio().Update(0.2f);
  EXPECT_FALSE(source.isPlaying()) << "0.6 s of a 0.5 s clip have played";

  source.Play();
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.UnPause();
  EXPECT_FALSE(source.isPlaying()) << "UnPause does not restart a stopped clip";
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndStopEndsIt) {
  AudioSource source;
  source.clip = Tone("loop", 0.1f);
  source.loop = true;
  source.Play();
  // Thirty frames make 0.5 s, five times the clip's length.
  for (int i = 0; i < 30; ++i) audio().Update(1.0f / 60);
  EXPECT_TRUE(source.isPlaying());
  source.loop = false;
  // Longer than the whole clip, so the current pass ends wherever it stood when loop was switched
  // off.
  audio().Update(0.2f);
  EXPECT_FALSE(source.isPlaying()) << "switching loop off lets the clip end";
}

TEST_F(AudioSourceTest, EachClipIsUploadedOnce) {
  AudioSource a, b;
  auto clip = Tone("shared", 0.1f);
  a.clip = clip;
  a.Play();
  a.Play();
  b.PlayOneShot(clip);
  // The upload belongs to the clip, not to the source: three starts from two sources share it.
  EXPECT_EQ(out->uploadCount(), 1);
}

TEST_F(AudioSourceTest, MixerGroupAndVolumeReachPlayingSounds) {
  AudioSource music;
  music.clip = Tone("music", 5);
  music.volume = 0.5f;
  music.outputAudioMixerGroup = audio().musicGroup();
  music.Play();
  EXPECT_FLOAT_EQ(VoicePlaying("music")->gain, 0.5f);

  audio().mixer().SetFloat("MusicVolume", -80);
  audio().Update(0.016f);
  EXPECT_EQ(VoicePlaying("music")->gain, 0) << "a muted channel silences what already plays";

  // About -6.02 dB halves the gain. With the source's volume now at 1, the 0.5 below comes from
  // the mixer, where earlier it came from the source.
  audio().mixer().SetFloat("MusicVolume", -6.0206f);
  music.volume = 1;
  music.pitch = 1.5f;
  music.panStereo = -3;
  audio().Update(0.016f);
  const auto* v = VoicePlaying("music");
  EXPECT_NEAR(v->gain, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(v->pitch, 1.5f);
  EXPECT_FLOAT_EQ(v->pan, -1) << "pan is clamped to -1..1";

  audio().mixer().SetFloat("EffectVolume", -80);
  audio().Update(0.016f);
  EXPECT_NEAR(VoicePlaying("music")->gain, 0.5f, 1e-4f) << "the effect channel does not touch music";
}

TEST_F(AudioSourceTest, OneShotsOverlapTheMainClipAndEachOther) {
  AudioSource source;
  source.clip = Tone("main", 1);
  source.volume = 0.8f;
  source.Play();
  auto fx = Tone("fx", 0.3f);
  source.PlayOneShot(fx, 0.5f);
  // The second one-shot starts at 0.1 s. Each lasts 0.3 s, so at 0.35 s the first has ended and
  // the second runs on until 0.4 s.
  audio().Update(0.1f);
  source.PlayOneShot(fx, 1.0f);

  EXPECT_TRUE(source.isPlaying());
  int sounding = 0;
  for (const auto& p : out->plays())
    if (p.clipName == "fx" && out->IsPlaying(p.voice)) ++sounding;
  EXPECT_EQ(sounding, 2);
  // Entry 0 is the main clip and entry 1 the first one-shot: 0.8 × 0.5 = 0.4.
  EXPECT_FLOAT_EQ(out->plays()[1].gain, 0.4f) << "volume × volumeScale";

  audio().Update(0.25f);  // the first one-shot is over, the second is not
  EXPECT_TRUE(source.isPlayingOneShot());
  source.Stop();
  EXPECT_FALSE(source.isPlayingOneShot());
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotVoicesAreReusedAndCapped) {
  AudioSource source;
  auto fx = Tone("fx", 1);
  for (int i = 0; i < AudioSource::kMaxOneShots + 5; ++i) source.PlayOneShot(fx);
  EXPECT_EQ(out->liveVoiceCount(), AudioSource::kMaxOneShots) << "past the cap the oldest is cut";
  // Two seconds outlast every one-second shot. Their voices still count as live, so the next shot
  // has to take one over for the count to stay at the cap.
  audio().Update(2);
  source.PlayOneShot(fx);
  EXPECT_EQ(out->liveVoiceCount(), AudioSource::kMaxOneShots) << "finished voices are reused";
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
  AudioSource source;
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  // An empty list shows that no start was even asked for, not just that nothing sounds now.
  EXPECT_TRUE(out->plays().empty());
}

TEST_F(AudioSourceTest, ChangingTheBackendReleasesEveryVoice) {
  AudioSource source;
  source.clip = Tone("a", 1);
  source.Play();
  auto next = std::make_unique<NullAudioBackend>();
  NullAudioBackend* second = next.get();
  audio().SetBackend(std::move(next));
  // Playback does not carry over to the new backend; the source has to be played again.
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(second->uploadCount(), 1) << "clips are uploaded again to the new output";
}

TEST_F(AudioSourceTest, DestroyedSourceFreesItsVoices) {
  {
    AudioSource source;
    source.clip = Tone("a", 1);
    source.Play();
    source.PlayOneShot(source.clip);
    // The main clip and a one-shot each hold a voice, even when both play the same clip.
    EXPECT_EQ(out->liveVoiceCount(), 2);
  }
  EXPECT_EQ(out->liveVoiceCount(), 0);
  EXPECT_EQ(audio().sourceCount(), 0);
}

TEST_F(AudioSourceTest, SceneComponentStopsWhenDisabledAndIsUpdatedByTheScene) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& obj = scene.CreateObject("music");
  auto& source = obj.AddComponent<AudioSource>();
  source.clip = Tone("song", 0.5f);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // Forty frames make about 0.67 s, past the clip's 0.5 s, with no direct call to Update.
  for (int i = 0; i < 40; ++i) scene.Step(1.0f / 60);
  EXPECT_FALSE(source.isPlaying()) << "the scene's frames move the audio on";

  // Looping rules out the clip ending by itself, so disabling the object must be what stops it.
  source.loop = true;
  source.Play();
  obj.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "a disabled source does not play";
  obj.SetActive(true);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& obj = scene.CreateObject("ambience");
  // Switched off before the source is added, so that clip and playOnAwake can be set before the
  // source is first enabled.
  obj.SetActive(false);
  auto& source = obj.AddComponent<AudioSource>();
  source.clip = Tone("amb", 1);
  source.playOnAwake = true;
  EXPECT_FALSE(source.isPlaying());
  obj.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST(AudioClip, Pcm16AndFloatReadAlike) {
  // Four interleaved values over two channels make two samples per channel, hence a length of 2 /
  // 8000 s.
  auto f = AudioClip::CreateFloat("f", 2, 8000, {0.5f, -0.5f, 1.5f, -2.0f});
  auto i = AudioClip::CreatePcm16("i", 1, 8000, {16384, -32768, 0});
  EXPECT_EQ(f->samples(), 2);
  EXPECT_FLOAT_EQ(f->length(), 2.0f / 8000);
  EXPECT_FLOAT_EQ(f->SampleAt(0, 1), -0.5f);
  EXPECT_FLOAT_EQ(i->SampleAt(0), 0.5f);
  EXPECT_FLOAT_EQ(i->SampleAt(1), -1.0f);
  EXPECT_NE(f->id(), i->id());

  // Reading divides by 32768, so 16384 is 0.5 and -32768 is -1. Writing scales by 32767 and
  // rounds: 0.5 becomes 16383.5 and then 16384, while -2 is clamped to -1 and becomes -32767.
  std::vector<int16_t> pcm;
  f->CopyAsPcm16(pcm);
  EXPECT_EQ(pcm, (std::vector<int16_t>{16384, -16384, 32767, -32767})) << "out-of-range floats are clamped";
}

}  // namespace
}  // namespace ws
