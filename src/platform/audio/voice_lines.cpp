/*
 * Turns a line of text into a clip, trying the cheapest source first: clips already in memory,
 * then a WAV whose name is a hash of the text, then speech synthesis, and at last a generated
 * tone. Settings and loaded clips share one state object whose unset fields are worked out on
 * first use, so setters called before the first Get decide where it looks. Both synthesis routes
 * leave a WAV behind for the next run, written under a temporary name and renamed when complete.
 */
#include "platform/audio/voice_lines.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#if MECH_HAVE_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

#include "platform/audio/synth.h"
#include "platform/audio/wav.h"
#include "platform/core/log.h"

extern char** environ;

namespace mech {

namespace {
struct VoiceState {
  // Unset: the linked speech library, else the speech program on PATH. "": none.
  std::optional<std::string> synthesizer;
  // Unset until cacheDir() derives it from the environment or SetCacheDir gives one.
  std::optional<std::string> cacheDir;
  // Keyed by the whole text. Tone fallbacks are kept here too, so a line that found no speech
  // stays a tone until ClearMemory, even if a synthesiser is set in between.
  std::map<std::string, AudioClipPtr> clips;
};
VoiceState& S() {
  static VoiceState s;
  return s;
}

// Returns the first executable match in PATH order. An empty result is a valid answer:
// synthesizer() stores it, and it then means no speech.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // Empty entries are skipped, so the current directory is not searched through them.
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The result names the cache files, so changing either constant or the order of the two steps
// makes the existing files unfindable.
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  // Unsigned bytes keep UTF-8 bytes above 0x7F from being sign-extended into the upper bits of the
  // hash.
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Runs the synthesiser without a shell: the text goes through a file, so nothing in it can be
// read as an option or a command.
bool Synthesize(const std::string& program, const std::string& text, const std::string& wavPath) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(wavPath).parent_path(), ec);
  std::string textPath = wavPath + ".txt";
  {
    // The inner scope closes the stream, which flushes the text to disk before the child process
    // opens it.
    std::ofstream t(textPath);
    t << text;
    if (!t) return false;
  }
  // The child writes to a side name, so an interrupted run leaves no half-written WAV where Get
  // would read it.
  std::string tmpWav = wavPath + ".part";
  std::vector<std::string> args = {program, "-q", "-w", tmpWav, "-f", textPath};
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which must stay alive and unchanged until the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so program has to be a path. It returns the error number
  // instead of setting errno.
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  bool ok = false;
  if (rc == 0) {
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal counts as failed, just like a non-zero exit.
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::filesystem::remove(textPath, ec);
  if (ok)
    std::filesystem::rename(tmpWav, wavPath, ec);
  else
    std::filesystem::remove(tmpWav, ec);
  // By now ec holds the result of the last file operation, so after a good synthesis it tells
  // whether the rename worked.
  return ok && !ec;
}

#if MECH_HAVE_ESPEAK
// Returns nothing because the caller already has its samples. They are at the mixer's rate, so
// WriteWav's default rate is used.
void KeepInCache(const std::vector<float>& samples, const std::string& wavPath) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(wavPath).parent_path(), ec);
  std::string tmpWav = wavPath + ".part";
  if (WriteWav(tmpWav, samples))
    std::filesystem::rename(tmpWav, wavPath, ec);
  else
    std::filesystem::remove(tmpWav, ec);
}

constexpr const char* kLibraryName = "libespeak-ng";

// Runs inside espeak_Synth, once per chunk of audio. user_data is the vector given to that call,
// and a null wav marks the end of the speech.
int SpeechCallback(short* wav, int count, espeak_EVENT* events) {
  if (wav && count > 0 && events) {
    auto* out = static_cast<std::vector<short>*>(events->user_data);
    if (out) out->insert(out->end(), wav, wav + count);
  }
  return 0;  // go on
}

// The library's own sample rate once it is set up; 0 when its voice data cannot be found.
int LibraryRate() {
  // Runs once per process, so a failed set-up is remembered as 0 and ResetSynthesizer does not try
  // it again.
  static int rate = [] {
    int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (r <= 0) return 0;
    espeak_SetSynthCallback(SpeechCallback);
    if (espeak_SetVoiceByName("en") != EE_OK) return 0;
    return r;
  }();
  return rate;
}

// Straight into memory: the text is handed over as data, never as an argument or a command.
std::optional<std::vector<float>> SynthesizeInLibrary(const std::string& text) {
  int rate = LibraryRate();
  if (rate <= 0) return std::nullopt;
  std::vector<short> pcm;
  // The size includes the terminating null. Synchronous output means the callbacks are done when
  // this returns, so a pointer to the local pcm is enough.
  espeak_ERROR rc = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &pcm);
  if (rc != EE_OK || pcm.empty()) return std::nullopt;
  // Linear resampling up to the mixer's rate is plenty for a speaking voice.
  const double step = static_cast<double>(rate) / AudioClip::kFrequency;
  // With a step of 0.5, 100 samples become 200. Output 3 reads position 1.5, halfway between
  // samples 1 and 2; output 199 reads 99.5, where b is held to 99, the last sample.
  const size_t n = static_cast<size_t>(pcm.size() / step);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    double at = i * step;
    size_t a = static_cast<size_t>(at);
    size_t b = std::min(a + 1, pcm.size() - 1);
    double f = at - a;
    out[i] = static_cast<float>((pcm[a] * (1.0 - f) + pcm[b] * f) / 32768.0);
  }
  return out;
}
#endif
}  // namespace

void VoiceLines::SetSynthesizer(std::string executable) { S().synthesizer = std::move(executable); }

const std::string& VoiceLines::synthesizer() {
  if (!S().synthesizer) {
#if MECH_HAVE_ESPEAK
    if (LibraryRate() > 0) S().synthesizer = kLibraryName;
#endif
    // Reached with a value only when the library is in use. A failed search is stored as "", so
    // PATH is walked once and not for each line.
    if (!S().synthesizer) S().synthesizer = FindOnPath("espeak-ng");
  }
  return *S().synthesizer;
}

void VoiceLines::ResetSynthesizer() { S().synthesizer.reset(); }

void VoiceLines::SetCacheDir(std::string dir) { S().cacheDir = std::move(dir); }

const std::string& VoiceLines::cacheDir() {
  if (!S().cacheDir) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg)
      S().cacheDir = std::string(xdg) + "/mechshift/voice";
    else if (home && *home)
      S().cacheDir = std::string(home) + "/.cache/mechshift/voice";
    else
      S().cacheDir = std::filesystem::temp_directory_path().string() + "/mechshift-voice";
  }
  return *S().cacheDir;
}

void VoiceLines::ClearMemory() { S().clips.clear(); }

// Only the text enters the name, not the voice or the synthesiser, so a line cached by one is
// reused under another. The name takes 20 characters and a null, which fits the buffer.
std::string VoiceLines::CachePath(const std::string& text) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.wav", static_cast<unsigned long long>(Fnv1a(text)));
  return cacheDir() + "/" + name;
}

AudioClipPtr VoiceLines::Get(const std::string& text) {
  if (auto it = S().clips.find(text); it != S().clips.end()) return it->second;
  AudioClipPtr clip;
  std::string path = CachePath(text);
  std::optional<std::vector<float>> samples = ReadWav(path);
  // The synthesiser is looked up only on a cache miss, so a run whose lines are all on disk never
  // sets up speech.
  if (!samples && !synthesizer().empty()) {
#if MECH_HAVE_ESPEAK
    if (synthesizer() == kLibraryName) {
      samples = SynthesizeInLibrary(text);
      // Kept for the next run; a cache that cannot be written only costs the synthesis again.
      if (samples) KeepInCache(*samples, path);
    } else
#endif
        if (Synthesize(synthesizer(), text, path))
      samples = ReadWav(path);
  }
  // A readable WAV without samples also ends in the tone, and it is not synthesised again because
  // samples is set.
  if (samples && !samples->empty()) {
    clip = AudioClip::Create("voice: " + text, std::move(*samples));
  } else {
    clip = AudioClip::Create("voice: " + text, synth::VoiceTone(text));
    clip->subtitle = "[voice] " + text;
  }
  clip->spokenText = text;
  S().clips[text] = clip;
  return clip;
}

}  // namespace mech
