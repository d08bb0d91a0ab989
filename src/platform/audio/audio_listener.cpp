/*
 * Forwards the static volume and pause calls to the engine's one AudioSystem, so they work without
 * a listener instance, and registers each listener while it is enabled.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"

namespace mech {

static AudioSystem& Sys() { return Engine::Get().System<AudioSystem>(); }

float AudioListener::volume() { return Sys().listenerVolume; }
// Negative values become 0; there is no upper limit.
void AudioListener::SetVolume(float v) { Sys().listenerVolume = v < 0.0f ? 0.0f : v; }
bool AudioListener::pause() { return Sys().listenerPaused; }
void AudioListener::SetPause(bool paused) { Sys().listenerPaused = paused; }
AudioListener* AudioListener::current() { return Sys().listener(); }

void AudioListener::OnEnable() { gameObject().engine().System<AudioSystem>().AddListener(this); }
void AudioListener::OnDisable() {
  // Looked up with a null check, as the system may not exist at this point.
  if (auto* s = gameObject().engine().FindSystem<AudioSystem>()) s->RemoveListener(this);
}

}  // namespace mech
