#include "platform/audio/clip_library.h"

#include <functional>
#include <map>

#include "platform/audio/synth.h"
#include "platform/audio/voice_lines.h"
#include "platform/core/log.h"

namespace mech {

namespace {
using Maker = std::function<synth::Samples()>;
const std::map<std::string, Maker>& Makers() {
  static const std::map<std::string, Maker> m = {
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
  return m;
}
std::map<std::string, AudioClipPtr>& Cache() {
  static std::map<std::string, AudioClipPtr> c;
  return c;
}
}  // namespace

AudioClipPtr ClipLibrary::Get(const std::string& name) {
  if (auto it = Cache().find(name); it != Cache().end()) return it->second;
  auto maker = Makers().find(name);
  if (maker == Makers().end()) {
    Log::Error("ClipLibrary: no sound named " + name);
    return nullptr;
  }
  auto clip = AudioClip::Create(name, maker->second());
  Cache()[name] = clip;
  return clip;
}

bool ClipLibrary::Has(const std::string& name) { return Makers().count(name) != 0; }

std::vector<std::string> ClipLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [name, _] : Makers()) out.push_back(name);
  return out;
}

AudioClipPtr ClipLibrary::Voice(const std::string& text) { return VoiceLines::Get(text); }

}  // namespace mech
