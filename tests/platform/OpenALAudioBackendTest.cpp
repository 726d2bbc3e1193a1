/*
 * Drives the OpenAL backend without a sound card, through two routes: a device on the null driver,
 * and a loopback whose mixing is advanced by Update. Clips are uploaded to buffers, buffers are
 * set on voices, and the voices are then played. Ids of 0 stand for failure.
 */
#include "platform/OpenALAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"

namespace ws {
namespace {

// No sound card here: the null driver, as in CI (ctest sets this too).
class OpenALAudioBackendTest : public ::testing::Test {
 protected:
  // The final 0 keeps a value already in the environment. It has to be set before the first test
  // opens a device.
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }
};

std::shared_ptr<AudioClip> Beep(float seconds, int channels = 1) {
  // The cast cuts to whole frames before channels multiplies them: 0.05 s gives 1102 frames, and
  // stereo never ends on half a frame.
  std::vector<float> s(static_cast<size_t>(seconds * 22050) * channels);
  // A square wave that changes sign every 20 samples, about 551 Hz in mono.
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 20 % 2) ? 0.3f : -0.3f;
  return AudioClip::CreateFloat("beep", channels, 22050, std::move(s));
}

TEST_F(OpenALAudioBackendTest, OpensTheNullDeviceAndPlays) {
  auto backend = OpenALAudioBackend::Open({.useLoopback = false});
  ASSERT_NE(backend, nullptr);
  EXPECT_FALSE(backend->isLoopback());
  const AudioBufferId buffer = backend->UploadClip(*Beep(5));
  ASSERT_NE(buffer, 0u);
  const AudioVoiceId voice = backend->CreateVoice();
  ASSERT_NE(voice, 0u);
  backend->SetBuffer(voice, buffer);
  backend->SetGain(voice, 0.5f);
  backend->SetPitch(voice, -2);  // no reverse playback: must not break the voice
  backend->SetPan(voice, 0.7f);
  backend->Play(voice);
  EXPECT_TRUE(backend->IsPlaying(voice));
  backend->Pause(voice);
  EXPECT_FALSE(backend->IsPlaying(voice));
  backend->Resume(voice);
  EXPECT_TRUE(backend->IsPlaying(voice));
  backend->Stop(voice);
  EXPECT_FALSE(backend->IsPlaying(voice));
  backend->Resume(voice);
  EXPECT_FALSE(backend->IsPlaying(voice)) << "resume continues only a paused voice";
  backend->DestroyVoice(voice);
  // A destroyed voice's id may still be asked about, and reads as not playing.
  EXPECT_FALSE(backend->IsPlaying(voice));
  backend->ReleaseBuffer(buffer);
}

TEST_F(OpenALAudioBackendTest, LoopbackPlaysClipsToTheirEnd) {
  auto backend = OpenALAudioBackend::Open({.useDevices = false});
  ASSERT_NE(backend, nullptr);
  EXPECT_TRUE(backend->isLoopback());
  const AudioBufferId mono = backend->UploadClip(*Beep(0.1f));
  const AudioBufferId stereo = backend->UploadClip(*Beep(0.1f, 2));
  const AudioVoiceId once = backend->CreateVoice(), looping = backend->CreateVoice();
  backend->SetBuffer(once, mono);
  backend->SetBuffer(looping, stereo);
  backend->SetLoop(looping, true);
  backend->Play(once);
  backend->Play(looping);
  // Twelve steps of 1/60 s mix 0.2 s of sound without waiting in real time. The stereo clip is
  // just as short, so only its loop keeps it playing.
  for (int i = 0; i < 12; ++i) backend->Update(1.0f / 60);
  EXPECT_FALSE(backend->IsPlaying(once)) << "0.2 s mixed; the 0.1 s clip is over";
  EXPECT_TRUE(backend->IsPlaying(looping));
}

TEST_F(OpenALAudioBackendTest, NothingOpensWhenEveryRouteIsRefused) {
  EXPECT_EQ(OpenALAudioBackend::Open({.useDevices = false, .useLoopback = false}), nullptr);
}

TEST_F(OpenALAudioBackendTest, IdsReuseFreedSlots) {
  auto backend = OpenALAudioBackend::Open();
  ASSERT_NE(backend, nullptr);
  const AudioVoiceId a = backend->CreateVoice(), b = backend->CreateVoice();
  EXPECT_NE(a, b);
  backend->DestroyVoice(a);
  // The freed id comes back for the next voice, so an id kept after DestroyVoice can name a
  // different one.
  EXPECT_EQ(backend->CreateVoice(), a);
  const AudioBufferId x = backend->UploadClip(*Beep(0.05f));
  backend->ReleaseBuffer(x);
  EXPECT_EQ(backend->UploadClip(*Beep(0.05f)), x);
  // A clip with no samples gets no buffer, even though UploadClip is given a valid object.
  EXPECT_EQ(backend->UploadClip(*AudioClip::CreateFloat("empty", 1, 22050, {})), 0u);
}

}  // namespace
}  // namespace ws
