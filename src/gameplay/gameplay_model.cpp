#include "gameplay/gameplay_model.h"

namespace mech {

void GameplayModel::SetCountBarBG(TargetType type) {
  if (!TargetCountBG) return;
  TargetCountBG->sprite = type == TargetType::Enemy ? killCountSprite : targetCountSprite;
  TargetCountBG->SetNativeSize();
}

}  // namespace mech
