#pragma once
// The two windows that hold the level still: the pause window (its buttons on the left, the big
// banner stands on the right) and the advert-announcement panel with its countdown.
namespace mech {
class GameObject;
class GameplayModel;
}  // namespace mech

namespace mech::content {

void BuildPauseWindow(GameObject& pause);
void BuildAdLoadingPanel(GameObject& panel);

}  // namespace mech::content
