#include "menu/animation_handler.h"
#include "platform/audio/audio_source.h"
#include "ui_motion/tween_manager.h"
#include "ui_motion_fixture.h"

namespace mech::test {
namespace {

class MenuMotionTest : public UiMotionTest {
 protected:
  // The mode selection screen: five cards at their scene positions, and the card sound.
  AnimationHandler& ModeScreen() {
    GameObject& screen = Element("ModeSelection");
    screen.SetActive(false);
    auto& handler = screen.AddComponent<AnimationHandler>();
    const float startY[] = {400, 420, 440, 460, -300};
    Ref<RectTransform>* slots[] = {&handler.arenaMod, &handler.whirlpoolMod, &handler.stuntMod, &handler.raceMod,
                                   &handler.freeMod};
    for (int i = 0; i < 5; i++) {
      auto* card = Element("Card", &screen).GetComponent<RectTransform>();
      card->SetAnchoredPosition({-400.0f + 200.0f * static_cast<float>(i), startY[i]});
      *slots[i] = Ref<RectTransform>(card);
    }
    cardSound = &screen.AddComponent<AudioSource>(Clip("card", 0.15f));
    cardSound->playOnAwake = false;
    handler.modCardsSound = Ref<AudioSource>(cardSound);
    screen.SetActive(true);
    return handler;
  }
  AudioSource* cardSound = nullptr;
};

TEST_F(MenuMotionTest, ModeCardEntryDropsTheCardsInTurnAndLeavesEveryCardAtMinusFifty) {
  AnimationHandler& handler = ModeScreen();
  EXPECT_EQ(AnimationHandler::animationHandler.get(), &handler);
  RectTransform* cards[] = {handler.arenaMod.get(), handler.whirlpoolMod.get(), handler.stuntMod.get(),
                            handler.raceMod.get(), handler.freeMod.get()};
  float startX[5], startY[5];
  for (int i = 0; i < 5; i++) startX[i] = cards[i]->anchoredPosition().x, startY[i] = cards[i]->anchoredPosition().y;
  handler.ModsSelectionAnimation();

  // Card i starts to drop at 0.5 + 0.2 i s of game time (each wait ends on a frame, so a little
  // later down the line) and lands 0.2 s later; the first three drops sound the card (a click of
  // 0.15 s, over before the next card moves).
  Seconds(0.45);
  for (int i = 0; i < 5; i++) {
    EXPECT_FLOAT_EQ(cards[i]->anchoredPosition().y, startY[i]) << "card " << i;  // 0.05 s before it moves
    Seconds(0.15);
    EXPECT_NE(cards[i]->anchoredPosition().y, startY[i]) << "card " << i;  // on its way
    if (i > 0) EXPECT_FLOAT_EQ(cards[i - 1]->anchoredPosition().y, AnimationHandler::kCardRestY) << "card " << i - 1;
    EXPECT_EQ(cardSound->isPlaying(), i < 3) << "card " << i;
    Seconds(0.05);
  }
  Seconds(0.3);
  for (int i = 0; i < 5; i++) {
    EXPECT_FLOAT_EQ(cards[i]->anchoredPosition().y, -50.0f) << "card " << i;
    EXPECT_FLOAT_EQ(cards[i]->anchoredPosition().x, startX[i]) << "card " << i;
  }
}

TEST_F(MenuMotionTest, ModeCardEntryIsHeldByAFrozenGame) {
  AnimationHandler& handler = ModeScreen();
  Time::SetTimeScale(0.0f);
  handler.ModsSelectionAnimation();
  Seconds(3.0);
  EXPECT_FLOAT_EQ(handler.arenaMod->anchoredPosition().y, 400.0f);
  Time::SetTimeScale(1.0f);
  Seconds(1.6);
  EXPECT_FLOAT_EQ(handler.freeMod->anchoredPosition().y, -50.0f);
}

TEST_F(MenuMotionTest, ModeCardsRestingLayoutLandsAtOnce) {
  AnimationHandler& handler = ModeScreen();
  const Vec2 free = handler.freeMod->anchoredPosition();
  handler.ModsSelectionAnimationReverse();
  Frames(1);
  EXPECT_EQ(handler.arenaMod->anchoredPosition(), Vec2(-400, -50));
  EXPECT_EQ(handler.whirlpoolMod->anchoredPosition(), Vec2(-375, 420));
  EXPECT_EQ(handler.stuntMod->anchoredPosition(), Vec2(25, 440));
  EXPECT_EQ(handler.raceMod->anchoredPosition(), Vec2(425, 460));
  EXPECT_EQ(handler.freeMod->anchoredPosition(), free);
}

class TweenManagerTest : public MenuMotionTest {
 protected:
  // A card with an image and a label below it; `setup` adjusts the manager before its first enable.
  GameObject& Card(const std::function<void(TweenManager&)>& setup = {}, bool withImage = true) {
    return Configured("Card", [&](GameObject& go) {
      go.GetComponent<RectTransform>()->SetAnchoredPosition({30, 70});
      if (withImage) go.AddComponent<Image>();
      GameObject& label = Element("Label", &go);
      label.AddComponent<Text>();
      label.AddComponent<Image>();
      auto& manager = go.AddComponent<TweenManager>();
      if (setup) setup(manager);
    });
  }
};

TEST_F(TweenManagerTest, DefaultsSlideYFromZeroToZeroForOneSecondAndNothingElse) {
  GameObject& card = Card();
  auto* rect = card.GetComponent<RectTransform>();
  EXPECT_EQ(rect->anchoredPosition(), Vec2(30, 0));  // y set to 0, x left where it stood
  EXPECT_EQ(card.transform().localScale(), Vec3(1.0f));
  Seconds(0.5);
  EXPECT_TRUE(Tween::IsTweening(rect));
  EXPECT_FALSE(Tween::IsTweening(card.GetComponent<Image>()));
  Seconds(0.6);
  EXPECT_FALSE(Tween::IsTweening(rect));
  EXPECT_EQ(rect->anchoredPosition(), Vec2(30, 0));
  EXPECT_EQ(card.transform().localScale(), Vec3(1.0f));
  for (Graphic* g : card.GetComponentsInChildren<Graphic>()) EXPECT_FLOAT_EQ(g->alpha(), 1.0f);
}

TEST_F(TweenManagerTest, SlidesOnRealTimeAlongTheAxesItIsToldAndSoundsTheCard) {
  ModeScreen();
  Time::SetTimeScale(0.0001f);
  GameObject& card = Card([](TweenManager& m) {
    m.isX = true;
    m.startX = -200;
    m.endX = 100;
    m.startY = 300;
    m.endY = -20;
    m.positionDelay = 0.5f;
    m.playSound = true;
  });
  auto* rect = card.GetComponent<RectTransform>();
  EXPECT_EQ(rect->anchoredPosition(), Vec2(-200, 300));
  Seconds(1.0);  // half-way (linear), the game all but frozen
  EXPECT_NEAR(rect->anchoredPosition().x, -50.0f, 6.0f);
  EXPECT_NEAR(rect->anchoredPosition().y, 140.0f, 6.0f);
  EXPECT_FALSE(cardSound->isPlaying());
  Seconds(0.55);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(100, -20));
  EXPECT_TRUE(cardSound->isPlaying());  // at the end of the slide

  GameObject& onlyY = Card([](TweenManager& m) { m.startY = 10, m.endY = 90; });
  Seconds(1.1);
  EXPECT_EQ(onlyY.GetComponent<RectTransform>()->anchoredPosition(), Vec2(30, 90));
}

TEST_F(TweenManagerTest, ScaleLandsAndEndsInAShakeThatSettles) {
  GameObject& card = Card([](TweenManager& m) {
    m.isPosition = false;
    m.isScale = true;
    m.isShake = true;
    m.strength = 20;
    m.shakeDuration = 0.5f;
    m.delayDuration = 0.2f;
  });
  auto* rect = card.GetComponent<RectTransform>();
  EXPECT_EQ(card.transform().localScale(), Vec3(2.0f));
  Seconds(1.15);
  EXPECT_LT(card.transform().localScale().x, 1.1f);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(30, 70));  // no shake before the scale ends
  Seconds(0.25);
  EXPECT_EQ(card.transform().localScale(), Vec3(1.0f));
  EXPECT_GT(glm::distance(rect->anchoredPosition(), Vec2(30, 70)), 0.5f);
  Seconds(0.5);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(30, 70));
}

TEST_F(TweenManagerTest, FadeReachesTheOwnImageTwiceAndTheSubtreeOnlyWithIsChild) {
  struct Case {
    bool withImage, isChild;
    int ownFades, childImageFades, childTextFades;
  };
  for (Case c : {Case{true, true, 2, 1, 1}, Case{true, false, 1, 0, 0}, Case{false, true, 0, 1, 1},
                 Case{false, false, 0, 0, 0}}) {
    GameObject& card = Card(
        [&](TweenManager& m) {
          m.isPosition = false;
          m.isFade = true;
          m.isChild = c.isChild;
          m.startFadeVal = 0.4f;
        },
        c.withImage);
    GameObject& label = card.transform().GetChild(0)->gameObject();
    Image* own = card.GetComponent<Image>();
    // Each fade is one tween on its graphic: killing them counts them.
    EXPECT_EQ(own ? Tween::Kill(own) : 0, c.ownFades) << c.withImage << c.isChild;
    EXPECT_EQ(Tween::Kill(label.GetComponent<Image>()), c.childImageFades) << c.withImage << c.isChild;
    EXPECT_EQ(Tween::Kill(label.GetComponent<Text>()), c.childTextFades) << c.withImage << c.isChild;
    EXPECT_FLOAT_EQ(label.GetComponent<Text>()->alpha(), c.isChild ? 0.4f : 1.0f);
    engine.DestroyImmediate(&card);
  }
}

// A quick deactivate and activate restarts the slide from its start; the old slide is gone, so it
// never lands with its card sound.
TEST_F(TweenManagerTest, AQuickReactivationRestartsTheEntrance) {
  ModeScreen();
  GameObject& card = Card([](TweenManager& m) { m.startY = 0, m.endY = 100, m.playSound = true; });
  auto* rect = card.GetComponent<RectTransform>();
  Seconds(0.5);
  card.SetActive(false);
  card.SetActive(true);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0.0f);
  Seconds(0.55);  // the first slide would have landed (and sounded) 0.05 s ago
  EXPECT_NEAR(rect->anchoredPosition().y, 55.0f, 2.0f);
  EXPECT_FALSE(cardSound->isPlaying());
  Seconds(0.5);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 100.0f);
  EXPECT_TRUE(cardSound->isPlaying());
}

}  // namespace
}  // namespace mech::test
