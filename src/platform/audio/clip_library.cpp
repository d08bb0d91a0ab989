#include "platform/audio/clip_library.h"

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "platform/audio/synth.h"
#include "platform/audio/voice_lines.h"
#include "platform/core/log.h"

namespace mech {

namespace {
using Maker = std::function<synth::Samples()>;
// The tables below are never destroyed: a warm-up thread may still be making a clip while the
// process exits, and must not find them gone.
const std::map<std::string, Maker>& Makers() {
  static const auto* m = new std::map<std::string, Maker>{
      {"shot", [] { return synth::Shot(0); }},
      {"shot_2", [] { return synth::Shot(2); }},
      {"machine_gun", [] { return synth::MachineGunBurst(); }},
      {"explosion", [] { return synth::Explosion(0); }},
      {"explosion_2", [] { return synth::Explosion(1); }},
      {"missile", synth::MissileWhoosh},
      {"horn", [] { return synth::Horn(0); }},
      {"horn_2", [] { return synth::Horn(1); }},
      {"horn_3", [] { return synth::Horn(2); }},
      {"scream", [] { return synth::Scream(0); }},
      {"scream_2", [] { return synth::Scream(1); }},
      {"scream_3", [] { return synth::Scream(2); }},
      {"death_cry", synth::DeathCry},
      {"click", synth::Click},
      {"whoosh", synth::Whoosh},
      {"engine_loop", synth::EngineLoop},
      {"typing", synth::TypingTick},
      {"coin", synth::Coin},
      {"jump", synth::Jump},
      {"slam", synth::Slam},
      {"heal", synth::Heal},
      {"alarm", synth::Alarm},
      {"transform", synth::Transformation},
      {"music", synth::MusicLoop},
      {"siren", synth::Siren},
      {"rotor_loop", synth::RotorLoop},
      {"boss_warning", synth::BossWarning},
  };
  return *m;
}
// A clip is made once, by whichever thread asks first (a scene builder or the warm-up thread);
// another asking meanwhile waits for it.
std::mutex& CacheMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::map<std::string, std::shared_future<AudioClipPtr>>& Cache() {
  static auto* c = new std::map<std::string, std::shared_future<AudioClipPtr>>;
  return *c;
}

// The clip's future, and in `task` the work when this caller is the one to make it.
std::shared_future<AudioClipPtr> Claim(const std::string& name, const Maker& maker,
                                       std::packaged_task<AudioClipPtr()>& task) {
  std::lock_guard lock(CacheMutex());
  if (auto it = Cache().find(name); it != Cache().end()) return it->second;
  task = std::packaged_task<AudioClipPtr()>([name, &maker] { return AudioClip::Create(name, maker()); });
  std::shared_future<AudioClipPtr> clip = task.get_future().share();
  Cache().emplace(name, clip);
  return clip;
}

// The longest to make first: the scene builders ask for short ones early and the music late.
constexpr const char* kWarmUpOrder[] = {"music",       "scream",      "scream_2",    "scream_3",
                                        "transform",   "engine_loop", "rotor_loop",  "siren",
                                        "explosion_2", "explosion",   "boss_warning"};

void WarmUpPass() {
  // Behind the thread that builds the scene whenever the two share a core.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  std::vector<std::string> names(std::begin(kWarmUpOrder), std::end(kWarmUpOrder));
  for (const auto& [name, maker] : Makers()) names.push_back(name);
  for (const std::string& name : names) {
    auto maker = Makers().find(name);
    if (maker == Makers().end()) continue;
    std::packaged_task<AudioClipPtr()> task;
    Claim(name, maker->second, task);
    if (task.valid()) task();
  }
}
}  // namespace

AudioClipPtr ClipLibrary::Get(const std::string& name) {
  auto maker = Makers().find(name);
  if (maker == Makers().end()) {
    Log::Error("ClipLibrary: no sound named " + name);
    return nullptr;
  }
  std::packaged_task<AudioClipPtr()> task;
  std::shared_future<AudioClipPtr> clip = Claim(name, maker->second, task);
  if (task.valid()) task();
  return clip.get();
}

void ClipLibrary::WarmUpInBackground() {
  // Detached: a start that quits at once (or a player who does) never waits for the music to be
  // made; what the thread touches outlives the process's exit.
  std::thread(WarmUpPass).detach();
}

void ClipLibrary::ClearCache() {
  std::lock_guard lock(CacheMutex());
  Cache().clear();
}

bool ClipLibrary::Has(const std::string& name) { return Makers().count(name) != 0; }

std::vector<std::string> ClipLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [name, _] : Makers()) out.push_back(name);
  return out;
}

AudioClipPtr ClipLibrary::Voice(const std::string& text) { return VoiceLines::Get(text); }

}  // namespace mech
