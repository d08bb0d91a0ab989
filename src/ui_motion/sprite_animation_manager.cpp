#include "ui_motion/sprite_animation_manager.h"

#include "platform/core/binding_json.h"

namespace mech {

void SpriteAnimationManager::Bind(TypeBinder<SpriteAnimationManager>& b) {
  b.Field("targetImage", &SpriteAnimationManager::targetImage).ReadOnly("frameCount", [](SpriteAnimationManager& s) {
    return static_cast<int>(s.sprites.size());
  });
}

void SpriteAnimationManager::OnEnable() {
  targetImage = Ref<Image>(GetComponent<Image>());
  StartSequence(Animate());
}

Sequence SpriteAnimationManager::Animate() {
  if (sprites.empty()) {
    co_await NextFrame{};
    co_return;
  }
  size_t index = 0;
  while (!sprites.empty()) {
    index %= sprites.size();  // the scene may swap the frames while the flip-book runs
    if (targetImage) targetImage->sprite = sprites[index];
    index++;
    // A little more than the game's last frame, counted in real time: a page every second frame
    // at normal speed, and every frame while the game is slowed or frozen (the wait shrinks to 0).
    co_await WaitRealSeconds{Time::deltaTime() * 1.15f};
  }
}

}  // namespace mech
