#pragma once
// Taking over a grabbed victim: its own behaviour goes (the game's components and the kits'
// controllers on it and its children), while what it looks like (meshes, animation, effects)
// stays, so that the grab can move it with tweens and throw it with a fresh body.
namespace mech {

class GameObject;

// Destroys every behaviour on `root` and below except the engine's own kinds (colliders, bodies,
// sound, navigation, renderers, animation, effects, lights, cameras, UI); those the grab
// handles one by one.
void StripBehaviours(GameObject& root);

}  // namespace mech
