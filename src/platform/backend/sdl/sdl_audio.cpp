/*
 * Plays the AudioSystem's voices on SDL_mixer channels. OpenAudio fills g_device with the format
 * actually obtained; Convert resamples a clip to that format and keeps the result in g_cache,
 * shared by every voice with the same clip and pitch step. MixerOutput starts a voice from such a
 * buffer, then adjusts or halts it by id. The mixer reads the cached buffers directly, so they
 * must outlive the channels playing them, and CloseAudio therefore halts the channels first.
 */
#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if MECH_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mech::sdl {

namespace {
// Sizes both the mixer's channel table and owner_, so a channel number from the mixer is a valid
// index there.
constexpr int kChannels = 64;

struct Device {
  bool open = false;
  int frequency = 44100;
  int channels = 2;
};
Device g_device;

// A clip converted for one pitch, kept for the whole run: mixer chunks point into the buffer.
struct Converted {
  std::weak_ptr<AudioClip> clip;
  std::vector<int16_t> frames;  // interleaved device channels
  Mix_Chunk* chunk = nullptr;
};
std::map<std::pair<const AudioClip*, int>, Converted> g_cache;

// Counts pitch in twentieths: 1.0 gives 20 and 1.02 also gives 20, so close pitches share one
// conversion. The sign is dropped, and the minimum of 1 keeps the resampling step above zero.
int PitchStep(float pitch) { return std::max(1, static_cast<int>(std::lround(std::abs(pitch) * 20.0f))); }

Converted& Convert(const AudioClipPtr& clip, int pitchStep) {
  auto key = std::make_pair(clip.get(), pitchStep);
  auto it = g_cache.find(key);
  // The key holds a raw address, which a new clip can reuse after the old one is destroyed. The
  // weak pointer tells the two apart, and a stale entry is converted again.
  if (it != g_cache.end() && it->second.clip.lock() == clip) return it->second;
  if (it != g_cache.end() && it->second.chunk) Mix_FreeChunk(it->second.chunk);
  Converted& c = g_cache[key];
  c = Converted{};
  c.clip = clip;
  // One output frame advances the clip by this many of its samples.
  double step = static_cast<double>(clip->frequency()) / g_device.frequency * (pitchStep / 20.0);
  const auto& in = clip->samples();
  // A 22050 Hz clip on a 44100 Hz device at pitch step 20 has a step of 0.5, so 1000 samples
  // become 2000 frames.
  auto outFrames = static_cast<size_t>(static_cast<double>(in.size()) / step);
  // At least one silent frame is kept, so the chunk has a buffer to point at even when the clip is
  // too short to give one.
  c.frames.resize(std::max<size_t>(outFrames, 1) * static_cast<size_t>(g_device.channels), 0);
  for (size_t i = 0; i < outFrames; i++) {
    double src = static_cast<double>(i) * step;
    auto i0 = static_cast<size_t>(src);
    // The last sample has no successor and is blended with itself.
    size_t i1 = std::min(i0 + 1, in.size() - 1);
    auto u = static_cast<float>(src - static_cast<double>(i0));
    float v = std::clamp(in[i0] * (1.0f - u) + in[i1] * u, -1.0f, 1.0f);
    auto s = static_cast<int16_t>(v * 32767.0f);
    for (int ch = 0; ch < g_device.channels; ch++)
      c.frames[i * static_cast<size_t>(g_device.channels) + static_cast<size_t>(ch)] = s;
  }
  // The chunk refers to c.frames without copying it, so the vector must not be resized from here
  // on.
  c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data()),
                              static_cast<Uint32>(c.frames.size() * sizeof(int16_t)));
  return c;
}

// Asks the mixer itself too: after Mix_CloseAudio its channel table is gone.
bool DeviceOpen() {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  return g_device.open && Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// Tracks voices both ways: voices_ finds the channel of a voice, and owner_ finds the voice of a
// channel. A sound can end by itself and its channel go to another voice, so a channel is touched
// only when owner_ still names the voice.
class MixerOutput final : public AudioOutput {
 public:
  ~MixerOutput() override {
    if (!g_device.open) return;
    for (auto& [id, v] : voices_) Halt(id, v);
  }

  void Start(VoiceId id, const AudioClipPtr& clip, float fromSeconds, bool loop, const VoiceMix& mix) override {
    if (!g_device.open || !clip || clip->sampleCount() == 0) return;
    if (auto it = voices_.find(id); it != voices_.end()) {
      Halt(id, it->second);
      voices_.erase(it);
    }
    Voice v{-1, clip, loop, PitchStep(mix.pitch), nullptr};
    Converted& c = Convert(clip, v.pitchStep);
    Mix_Chunk* chunk = c.chunk;
    // A voice joining late (an output attached mid-play, a seek) starts where the state says; a
    // loop simply starts over.
    size_t skipFrames = loop ? 0 : static_cast<size_t>(fromSeconds * g_device.frequency / (v.pitchStep / 20.0));
    // One second into a clip at pitch 2 is 22050 converted frames on a 44100 Hz device. A start at
    // or past the end plays nothing.
    size_t totalFrames = c.frames.size() / static_cast<size_t>(g_device.channels);
    if (skipFrames >= totalFrames) return;
    if (skipFrames > 0) {
      size_t offset = skipFrames * static_cast<size_t>(g_device.channels);
      // This chunk points into the middle of the cached buffer. The voice owns just the chunk
      // header and must free it, while the samples stay with the cache.
      v.ownChunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data() + offset),
                                     static_cast<Uint32>((c.frames.size() - offset) * sizeof(int16_t)));
      chunk = v.ownChunk;
    }
    if (!chunk) return;
    v.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (v.channel < 0) {  // every channel busy: this sound is dropped, the state plays on
      if (v.ownChunk) Mix_FreeChunk(v.ownChunk);
      return;
    }
    // The mixer hands out a channel whose earlier sound has finished, so the earlier voice's
    // record is dropped before the new owner is written.
    if (owner_[v.channel] && owner_[v.channel] != id) ForgetChannel(v.channel);
    owner_[v.channel] = id;
    voices_[id] = v;
    Apply(voices_[id], mix);
  }

  void Stop(VoiceId id) override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Halt(id, it->second);
    voices_.erase(it);
  }

  void Mix(VoiceId id, const VoiceMix& mix) override {
    auto it = voices_.find(id);
    if (it == voices_.end() || !g_device.open) return;
    Voice& v = it->second;
    if (v.channel < 0 || owner_[v.channel] != id) return;
    // Only loops follow a pitch change, by restarting. A one-shot keeps the pitch it started with,
    // as a restart would play its beginning again.
    if (v.loop && PitchStep(mix.pitch) != v.pitchStep) {
      // Start erases the voice that v refers to, so the clip is held by a copy rather than through
      // v.
      AudioClipPtr clip = v.clip;
      Start(id, clip, 0.0f, true, mix);
      return;
    }
    Apply(v, mix);
  }

 private:
  struct Voice {
    int channel;
    // Holding the clip keeps its weak pointer in g_cache alive, so Convert does not replace the
    // buffer this voice may be playing.
    AudioClipPtr clip;
    bool loop;
    int pitchStep;
    Mix_Chunk* ownChunk;
  };
  void Apply(const Voice& v, const VoiceMix& mix) {
    Mix_Volume(v.channel, static_cast<int>(std::clamp(mix.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    float pan = std::clamp(mix.pan, -1.0f, 1.0f);
    // The side away from the sound is turned down and the other stays full: pan 0.5 gives left 127
    // and right 255.
    auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - pan));
    auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + pan));
    Mix_SetPanning(v.channel, left, right);
    if (mix.paused)
      Mix_Pause(v.channel);
    else
      Mix_Resume(v.channel);
  }
  void Halt(VoiceId id, Voice& v) {
    if (!DeviceOpen()) return;  // the device took its channels and chunks with it
    // The channel is halted before the chunk is freed, and left alone if another voice has it now.
    if (v.channel >= 0 && owner_[v.channel] == id) {
      Mix_HaltChannel(v.channel);
      owner_[v.channel] = 0;
    }
    if (v.ownChunk) Mix_FreeChunk(v.ownChunk);
    v.ownChunk = nullptr;
    v.channel = -1;
  }
  // A channel that finished by itself was taken by a new voice: the old voice no longer owns it.
  void ForgetChannel(int channel) {
    auto it = voices_.find(owner_[channel]);
    if (it == voices_.end()) return;
    if (it->second.ownChunk) Mix_FreeChunk(it->second.ownChunk);
    voices_.erase(it);
  }

  std::map<VoiceId, Voice> voices_;
  // 0 marks a channel that no voice holds.
  VoiceId owner_[kChannels] = {};
};
}  // namespace

namespace {
#if MECH_HAVE_ALSA
// ALSA writes its own lines to standard error while SDL probes for a device; the game says once
// that there is none instead.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void SilenceSoundLibraries() {
#if MECH_HAVE_ALSA
  snd_lib_error_set_handler(&QuietAlsa);
#endif
}

void SayNoSoundDevice(const std::string& why) {
  static bool said = false;
  if (said) return;
  said = true;
  Log::Warning("No sound device (" + why + "); playing silently");
}
}  // namespace

bool OpenAudio() {
  if (g_device.open) return true;
  // Must come before the subsystem starts, since the probing happens there.
  SilenceSoundLibraries();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayNoSoundDevice(SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The error text is read before the subsystem is shut down. Each failure undoes the steps
    // before it, so a later call can try afresh.
    SayNoSoundDevice(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  // The device may run at another rate or channel count than requested, and Convert works from
  // these values.
  Mix_QuerySpec(&g_device.frequency, &format, &g_device.channels);
  if (format != AUDIO_S16SYS) {
    Log::Warning("Sound device does not take 16-bit samples; playing silently");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  g_device.open = true;
  return true;
}

void CloseAudio() {
  if (!g_device.open) return;
  Mix_HaltChannel(-1);
  for (auto& [key, c] : g_cache)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  // The buffers fit this device's rate and channel count, so a device opened later needs its own.
  g_cache.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_device.open = false;
}

bool audioOpen() { return g_device.open; }

std::unique_ptr<AudioOutput> CreateAudioOutput() { return std::make_unique<MixerOutput>(); }

bool AttachAudio(Engine& engine) {
  if (!OpenAudio()) return false;
  engine.System<AudioSystem>().SetOutput(CreateAudioOutput());
  return true;
}

}  // namespace mech::sdl
