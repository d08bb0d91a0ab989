#pragma once
// The look of the main menu in one place: its colours, and the small builders its screens share
// (a screen root, a top bar with a back button and the coin balance, a card, an entrance motion).
#include <functional>
#include <string>

#include "content/scene/ui_kit.h"

namespace mech::content::menu_style {

inline constexpr Color kInk{0.035f, 0.05f, 0.09f, 0.9f};
inline constexpr Color kInkSoft{0.06f, 0.08f, 0.14f, 0.78f};
inline constexpr Color kLine{1.0f, 1.0f, 1.0f, 0.08f};
inline constexpr Color kAccent{1.0f, 0.62f, 0.1f, 1.0f};
inline constexpr Color kCyan{0.3f, 0.82f, 1.0f, 1.0f};
inline constexpr Color kGood{0.16f, 0.78f, 0.36f, 1.0f};
inline constexpr Color kBlue{0.16f, 0.45f, 0.95f, 1.0f};
inline constexpr Color kMuted{0.62f, 0.68f, 0.78f, 1.0f};
inline constexpr Color kCoin{1.0f, 0.82f, 0.12f, 1.0f};
inline constexpr Color kBackButton{0.2f, 0.23f, 0.3f, 0.95f};
inline constexpr Color kHintText{0.93f, 0.95f, 1.0f, 1.0f};
inline constexpr Color kHintCard{0.03f, 0.04f, 0.08f, 0.8f};

// A full-screen screen object under the canvas, built inactive so that the motions of its parts
// start when the menu first shows it.
GameObject& Screen(GameObject& canvas, const std::string& name);
// The bar across the top of a screen: a back button (none when `onBack` is empty), a heading and,
// when `coinLabel` is given, the coin balance whose label it returns there.
Text* TopBar(GameObject& screen, const std::string& heading, std::function<void()> onBack, bool withCoins);
// The coin balance in a rounded-looking pill: the label showing the number.
Text& CoinPill(GameObject& parent, const std::string& name, Anchor anchor, Vec2 pos);
// A slide of the element from `from` to where it stands, `seconds` long after `delay`, with a
// fade of the whole element in, each time it becomes active.
void EnterFrom(GameObject& element, Vec2 from, float delay = 0.0f, float seconds = 0.45f);
// A grow into place ending in a small shake, each time it becomes active.
void PopIn(GameObject& element, float delay = 0.0f, float seconds = 0.35f);
// A thin accent stripe along the bottom of a panel.
void Stripe(GameObject& panel, Color color, float height = 4.0f);
// A line of help over the lit stage: light text on a dark rounded card of its own (a grey line
// straight on the stage cannot be read). `name` names the label; its card is `name` + "Card".
Text& HintCard(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Anchor anchor,
               Vec2 pos, Vec2 size, TextAnchor align = TextAnchor::MiddleCenter);

}  // namespace mech::content::menu_style
