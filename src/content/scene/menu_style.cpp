/*
 * Builds the shared pieces of the menu screens from panels and labels: hidden full-size screens,
 * the top bar with its coin counter, hint cards and thin stripes. Two further helpers attach
 * entrance motion by adding a tween and a fade component to an element and setting their values.
 * The builders return the object or text a caller needs to keep, so later updates do not have to
 * search for it. An element must be placed before its slide is attached, because the slide takes
 * the current position as its end.
 */
#include "content/scene/menu_style.h"

#include "ui_motion/fade_tweener.h"
#include "ui_motion/tween_manager.h"

namespace mech::content::menu_style {

// Screens start inactive, so a caller can fill one in before it is shown.
GameObject& Screen(GameObject& canvas, const std::string& name) {
  GameObject& s = Panel(canvas, name, Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  s.SetActive(false);
  return s;
}

Text& CoinPill(GameObject& parent, const std::string& name, Anchor anchor, Vec2 pos) {
  GameObject& pill = Panel(parent, name, anchor, pos, {190, 46}, kInk);
  Stripe(pill, kCoin, 3.0f);
  GameObject& coin = Panel(pill, "CoinIcon", Anchor::At(0, 0.5f), {28, 0}, {26, 26}, kCoin);
  Panel(coin, "Shine", Anchor::At(0.5f, 0.5f), {-3, 3}, {10, 10}, {1.0f, 0.95f, 0.6f, 1.0f});
  Text& t = Label(pill, "Amount", "0", 24, Anchor::Fill(), {22, 0}, {-50, 0}, Colors::White, TextAnchor::MiddleCenter);
  return t;
}

// An empty onBack gives a bar without a back button. The result is null unless withCoins is set;
// otherwise it is the amount text.
Text* TopBar(GameObject& screen, const std::string& heading, std::function<void()> onBack, bool withCoins) {
  GameObject& bar = Panel(screen, "TopBar", Anchor{{0, 1}, {1, 1}}, {0, -40}, {0, 80}, kInkSoft);
  Stripe(bar, WithAlpha(kAccent, 0.7f), 3.0f);
  EnterFrom(bar, {0, 40}, 0.0f, 0.35f);
  if (onBack)
    MakeButton(bar, "BackButton", "< BACK", Anchor::At(0, 0.5f), {90, 0}, {150, 50}, kBackButton, std::move(onBack));
  Label(bar, "Heading", heading, 34, Anchor::At(0.5f, 0.5f), {0, 0}, {700, 60}, Colors::White);
  if (!withCoins) return nullptr;
  return &CoinPill(bar, "Coins", Anchor::At(1, 0.5f), {-115, 0});
}

void EnterFrom(GameObject& element, Vec2 from, float delay, float seconds) {
  auto* rect = element.GetComponent<RectTransform>();
  if (!rect) return;
  // Read once, here: moving the element later does not change where the slide ends.
  Vec2 rest = rect->anchoredPosition();
  auto& slide = element.AddComponent<TweenManager>();
  // An axis with no offset is left out of the motion. A panel resting at x 140 with an offset of
  // -260 slides from -120 to 140 and its y is not touched.
  slide.isX = from.x != 0.0f;
  slide.startX = rest.x + from.x;
  slide.endX = rest.x;
  slide.isY = from.y != 0.0f;
  slide.startY = rest.y + from.y;
  slide.endY = rest.y;
  slide.positionDelay = delay;
  slide.duration = seconds;
  slide.ease = Ease::OutCubic;
  auto& fade = element.AddComponent<FadeTweener>();
  fade.startFadeValue = 0.0f;
  fade.endFadeValue = 1.0f;
  fade.delay = delay;
  // The fade takes 0.8 of the slide, so a 0.4 s entrance is fully opaque after 0.32 s.
  fade.duration = seconds * 0.8f;
}

void PopIn(GameObject& element, float delay, float seconds) {
  auto& pop = element.AddComponent<TweenManager>();
  // Position is left out, so the element grows in place where the layout put it.
  pop.isPosition = false;
  pop.isScale = true;
  pop.startScale = 0.6f;
  pop.endScale = 1.0f;
  pop.delayDuration = delay;
  pop.duration = seconds;
  pop.isShake = true;
  pop.strength = 4.0f;
  pop.shakeDuration = 0.2f;
  auto& fade = element.AddComponent<FadeTweener>();
  fade.startFadeValue = 0.0f;
  fade.endFadeValue = 1.0f;
  fade.delay = delay;
  fade.duration = seconds;
}

void Stripe(GameObject& panel, Color color, float height) {
  // Raised by half its height so that it rests on the panel's bottom edge: a height of 3 is
  // centred at 1.5.
  GameObject& s = Panel(panel, "Stripe", Anchor{{0, 0}, {1, 0}}, {0, height * 0.5f}, {0, height}, color);
  if (auto* img = s.GetComponent<Image>()) img->raycastTarget = false;
}

Text& HintCard(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Anchor anchor,
               Vec2 pos, Vec2 size, TextAnchor align) {
  GameObject& card = Panel(parent, name + "Card", anchor, pos, size, kHintCard);
  if (auto* img = card.GetComponent<Image>()) {
    img->sprite.name = "Round";
    img->raycastTarget = false;
  }
  // The text is inset by 12 at each side and 2 above and below. The label gets the plain name, the
  // card the name plus "Card".
  return Label(card, name, text, fontSize, Anchor::Fill(), {align == TextAnchor::MiddleLeft ? 6.0f : 0.0f, 0},
               {-24, -4}, kHintText, align);
}

}  // namespace mech::content::menu_style
