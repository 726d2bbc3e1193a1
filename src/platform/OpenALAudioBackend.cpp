/*
 * Plays clips through OpenAL, handing out small integer ids for AL buffers and sources. An id is a
 * slot's index plus 1, and 0 stands for none; Source() and BufferName() turn ids back into AL
 * names, and voice calls with an unknown or emptied id do nothing. Open() must succeed first, as
 * it makes the context current that the AL calls work on. On a real device playback then runs by
 * itself, while a loopback device advances only as Update() pulls samples from it.
 */
#include "platform/OpenALAudioBackend.h"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace ws {
namespace {

// Frames mixed per loopback render call; the scratch buffer holds this many.
constexpr int kRenderChunk = 1024;
// A long stall is not caught up with beyond this.
constexpr double kMaxRenderSeconds = 0.25;

std::string DeviceName(ALCdevice* device) {
  const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return n ? n : "";
}

}  // namespace

void OpenALAudioBackend::DeleteBuffer(ALuint id) { alDeleteBuffers(1, &id); }
void OpenALAudioBackend::DeleteSource(ALuint id) {
  alSourceStop(id);
  alDeleteSources(1, &id);
}
void OpenALAudioBackend::DeviceCloser::operator()(ALCdevice* d) const { alcCloseDevice(d); }
// The context is made non-current before it is destroyed, as OpenAL requires; if another context
// is current, that one is left alone.
void OpenALAudioBackend::ContextDestroyer::operator()(ALCcontext* c) const {
  if (alcGetCurrentContext() == c) alcMakeContextCurrent(nullptr);
  alcDestroyContext(c);
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(const OpenALOptions& options) {
  std::unique_ptr<OpenALAudioBackend> self(new OpenALAudioBackend());
  const ALCint* contextAttributes = nullptr;
#if defined(ALC_SOFT_loopback)
  // Key and value pairs ended by 0. Stereo 16-bit samples must match the layout of renderScratch_.
  // The array lives at function level because contextAttributes still points to it when the
  // context is created.
  ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT, ALC_FREQUENCY, options.loopbackFrequency, 0};
#endif

  if (options.useDevices) {
    // The library does not fall back to silence by itself: a machine without
    // a sound card fails the default device, so the null driver is asked next
    // (reachable when ALSOFT_DRIVERS lists it).
    self->device_.reset(alcOpenDevice(nullptr));
    if (!self->device_) self->device_.reset(alcOpenDevice("No Output"));
  }
#if defined(ALC_SOFT_loopback)  // OpenAL Soft's; the browser's OpenAL always has a device
  // The extension is looked up on a null device, since no device is open at this point.
  if (!self->device_ && options.useLoopback && alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback && render) {
      self->device_.reset(openLoopback(nullptr));
      if (self->device_) {
        // Setting this pointer is what makes isLoopback() true and Update() mix.
        self->renderSamples_ = render;
        self->loopbackFrequency_ = options.loopbackFrequency;
        // Two samples per stereo frame: 1024 frames take 2048 values.
        self->renderScratch_.resize(kRenderChunk * 2);
        contextAttributes = loopbackAttributes;
      }
    }
  }
#endif
  if (!self->device_) {
    log::warn("audio: no OpenAL device could be opened; sound is off");
    return nullptr;
  }
  self->deviceName_ = self->isLoopback() ? "loopback" : DeviceName(self->device_.get());

  // From here on a failed return also closes the device, through the members of self.
  self->context_.reset(alcCreateContext(self->device_.get(), contextAttributes));
  if (!self->context_ || !alcMakeContextCurrent(self->context_.get())) {
    log::warn("audio: OpenAL device '{}' gave no context; sound is off", self->deviceName_);
    return nullptr;
  }
  // Pan only: no distance attenuation, listener at the origin facing -z.
  alDistanceModel(AL_NONE);
  // Drops any error left so far.
  alGetError();
  if (self->isLoopback() && options.useDevices)
    log::info("audio: no sound device could be opened; playing silently");
  else
    log::info("audio: OpenAL device '{}'", self->deviceName_);
  return self;
}

OpenALAudioBackend::~OpenALAudioBackend() {
  // Sources go first, because AL does not delete a buffer that is still attached to a source.
  sources_.clear();
  buffers_.clear();
}

// Gives 0 for id 0, an id past the end or an emptied slot, so callers need a single test.
ALuint OpenALAudioBackend::Source(AudioVoiceId voice) const {
  if (voice == 0 || voice > sources_.size()) return 0;
  return sources_[voice - 1].get();
}

ALuint OpenALAudioBackend::BufferName(AudioBufferId buffer) const {
  if (buffer == 0 || buffer > buffers_.size()) return 0;
  return buffers_[buffer - 1].get();
}

AudioBufferId OpenALAudioBackend::UploadClip(const AudioClip& clip) {
  if (clip.samples() <= 0) return 0;
  // Clears an older error, so the check after alGenBuffers tells only of that call.
  alGetError();
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR || !name) return 0;
  // Owns the name from here, so the failed return below deletes it.
  AlBuffer buffer(name);
  clip.CopyAsPcm16(uploadScratch_);
  const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(name, format, uploadScratch_.data(),
               static_cast<ALsizei>(uploadScratch_.size() * sizeof(int16_t)), clip.frequency());
  if (alGetError() != AL_NO_ERROR) return 0;

  // Takes the first empty slot before growing. With slots 0 and 2 in use and slot 1 empty, the new
  // id is 2. Ids are thus reused, and a released one may later name another clip.
  auto slot = std::find_if(buffers_.begin(), buffers_.end(), [](const AlBuffer& b) { return !b; });
  if (slot != buffers_.end()) {
    *slot = std::move(buffer);
    return static_cast<AudioBufferId>(slot - buffers_.begin() + 1);
  }
  buffers_.push_back(std::move(buffer));
  return static_cast<AudioBufferId>(buffers_.size());
}

void OpenALAudioBackend::ReleaseBuffer(AudioBufferId buffer) {
  if (buffer == 0 || buffer > buffers_.size()) return;
  // The slot stays in the vector, so the ids after it keep their meaning.
  buffers_[buffer - 1].Reset();
}

AudioVoiceId OpenALAudioBackend::CreateVoice() {
  alGetError();
  ALuint name = 0;
  alGenSources(1, &name);
  if (alGetError() != AL_NO_ERROR || !name) return 0;  // out of sources
  AlSource source(name);
  // A source relative to the listener, one unit straight ahead, is a centred pan. AL caps gain at
  // 1 by default; the raised maximum lets SetGain() amplify up to 10.
  alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(name, AL_POSITION, 0, 0, -1);
  alSourcef(name, AL_MAX_GAIN, 10.0f);

  auto slot = std::find_if(sources_.begin(), sources_.end(), [](const AlSource& s) { return !s; });
  if (slot != sources_.end()) {
    *slot = std::move(source);
    return static_cast<AudioVoiceId>(slot - sources_.begin() + 1);
  }
  sources_.push_back(std::move(source));
  return static_cast<AudioVoiceId>(sources_.size());
}

void OpenALAudioBackend::DestroyVoice(AudioVoiceId voice) {
  if (voice == 0 || voice > sources_.size()) return;
  sources_[voice - 1].Reset();
}

void OpenALAudioBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
  if (ALuint s = Source(voice)) {
    // AL refuses a new buffer on a playing or paused source, so it is stopped first. An unknown
    // buffer id gives name 0, which detaches the old buffer.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferName(buffer)));
  }
}

void OpenALAudioBackend::SetGain(AudioVoiceId voice, float gain) {
  // Negative, infinite and NaN gains become silence.
  if (ALuint s = Source(voice)) alSourcef(s, AL_GAIN, std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f);
}

void OpenALAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
  // The library takes only positive pitch; there is no reverse playback.
  if (ALuint s = Source(voice)) alSourcef(s, AL_PITCH, std::isfinite(pitch) ? std::max(std::abs(pitch), 0.01f) : 1.0f);
}

void OpenALAudioBackend::SetPan(AudioVoiceId voice, float pan) {
  ALuint s = Source(voice);
  if (!s) return;
  // A pan of 0.6 gives the position (0.6, 0, -0.8); -1 is fully left at (-1, 0, 0). The clamp also
  // keeps the square root's argument from going negative.
  pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  // On the unit circle in front of the listener, so the distance stays 1.
  alSource3f(s, AL_POSITION, pan, 0, -std::sqrt(1.0f - pan * pan));
}

void OpenALAudioBackend::SetLoop(AudioVoiceId voice, bool loop) {
  if (ALuint s = Source(voice)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::Play(AudioVoiceId voice) {
  if (ALuint s = Source(voice)) {
    // Without the rewind, a paused source would carry on from where it stood instead of starting
    // over.
    alSourceRewind(s);
    alSourcePlay(s);
  }
}

void OpenALAudioBackend::Pause(AudioVoiceId voice) {
  if (ALuint s = Source(voice)) alSourcePause(s);
}

void OpenALAudioBackend::Resume(AudioVoiceId voice) {
  ALuint s = Source(voice);
  if (!s) return;
  ALint state = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  // Only a paused source is started, since alSourcePlay would restart a playing one and replay a
  // stopped one.
  if (state == AL_PAUSED) alSourcePlay(s);
}

void OpenALAudioBackend::Stop(AudioVoiceId voice) {
  if (ALuint s = Source(voice)) alSourceStop(s);
}

bool OpenALAudioBackend::IsPlaying(AudioVoiceId voice) const {
  ALuint s = Source(voice);
  if (!s) return false;
  ALint state = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  // A paused voice counts as not playing.
  return state == AL_PLAYING;
}

void OpenALAudioBackend::Update(float dt) {
  // The negated comparison turns away NaN as well as zero and negative steps.
  if (!renderSamples_ || !(dt > 0)) return;
  // Nothing listens to a loopback device; mixing still moves the sources on.
  pendingFrames_ += std::min<double>(dt, kMaxRenderSeconds) * loopbackFrequency_;
  // Mixes whole frames and carries the fraction over: 0.016 s at 44100 Hz is 705.6 frames, so 705
  // are mixed and about 0.6 waits for the next call. The longest step, 0.25 s, is 11025 frames,
  // mixed in 11 calls.
  while (pendingFrames_ >= 1) {
    const int frames = static_cast<int>(std::min<double>(pendingFrames_, kRenderChunk));
    renderSamples_(device_.get(), renderScratch_.data(), frames);
    pendingFrames_ -= frames;
  }
}

}  // namespace ws
