// The main menu's start-up, consent and screen flow on the real scene.
#include "menu_fixture.h"

namespace mech::test {

// The store starts empty, so the question is open and nothing has been played. The test goes
// through a whole first launch: wait without answering, answer yes, press Play, then launch again
// on the same store to see that the yes was remembered.
TEST_F(MenuTest, FreshInstallKeepsLoadingAndTitleHiddenUntilYes) {
  Start();
  // 300 frames, checked one by one, so a screen that flashes up for a single frame fails too. Five
  // seconds also runs past the moment, a little after 3 s, when a returning player gets the title.
  for (int frame = 0; frame < 5 * 60; frame++) {
    Frames(1);
    ASSERT_FALSE(Shown(model().UILoadingScreen)) << "frame " << frame;
    ASSERT_FALSE(Shown(model().UIMainMenu)) << "frame " << frame;
  }
  ASSERT_TRUE(Shown(model().UIConsent));
  EXPECT_FALSE(adverts().is_initialized) << "no advert may start before the answer";
  EXPECT_FALSE(Log::Contains("Advert network: initialising"));
  // Invoking the button's own click event goes through the scene's wiring, so a button that is not
  // connected to its handler fails here.
  engine.Find("MainMenu/UIConsent/Card/YesButton")->GetComponent<Button>()->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(Shown(model().UIMainMenu));
  EXPECT_FALSE(Shown(model().UIConsent));
  EXPECT_EQ(Prefs::GetInt(keys::kConsentAccepted, 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::kFirst1, 0), 2);
  Seconds(1.0);
  // An assert rather than an expect, because the next check on the interstitial request means
  // something only once adverts have started.
  ASSERT_TRUE(adverts().is_initialized);
  EXPECT_FALSE(adverts().inter_request.HasExtra("npa")) << "a yes asks for personalised adverts";
  // Forced visible until Play is pressed once.
  model().UIMainMenu->SetActive(false);
  // kFirstP is still unset here, so one frame is enough for the menu to put the hidden title back.
  // Play ends that rule, which the check after two more frames relies on.
  Frames(1);
  EXPECT_TRUE(Shown(model().UIMainMenu));
  menu().Play();
  Frames(2);
  EXPECT_FALSE(Shown(model().UIMainMenu));
  // Next start: no dialog, adverts at once.
  Log::Clear();
  // Relaunch and not Start: the manager from the first launch is already initialised and would
  // survive a plain scene load. With the log cleared just before, the line found below must come
  // from the new launch.
  Relaunch();
  EXPECT_FALSE(Shown(model().UIConsent));
  EXPECT_TRUE(Log::Contains("Advert network: initialising"));
}

// A no lets the player through for this run but stores no answer. That is why the consent key must
// be absent afterwards and why the next launch shows the dialog again.
TEST_F(MenuTest, NoLetsThePlayerInWithNonPersonalisedAdvertsAndAsksAgainNextStart) {
  Start();
  Seconds(1.0);
  engine.Find("MainMenu/UIConsent/Card/NoButton")->GetComponent<Button>()->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(Shown(model().UIMainMenu)) << "a player who declines must still reach the title";
  EXPECT_FALSE(Prefs::HasKey(keys::kConsentAccepted));
  // Five more seconds carry the run past the timed start-up steps around 3 s, none of which may
  // take the title away again.
  Seconds(5.0);
  EXPECT_TRUE(Shown(model().UIMainMenu));
  ASSERT_TRUE(adverts().is_initialized);
  EXPECT_EQ(adverts().inter_request.Extra("npa"), "1") << "a no asks for non-personalised adverts";
  Relaunch();
  EXPECT_TRUE(Shown(model().UIConsent)) << "the question stays open";
}

// The checks bracket both moments. Start runs 1 frame and 2.9 s adds 174, so loading is still up
// at about 2.92 s. Nine more frames reach 3.07 s, in the gap where neither screen shows, and six
// more reach 3.17 s, when the title is there.
TEST_F(MenuTest, ReturningPlayerSeesLoadingForThreeSecondsThenTheTitle) {
  Returning();
  Start();
  EXPECT_TRUE(Log::Contains("------------77777777777777777777777777"));
  Seconds(2.9);
  EXPECT_TRUE(Shown(model().UILoadingScreen));
  EXPECT_FALSE(Shown(model().UIMainMenu));
  Seconds(0.15);
  EXPECT_FALSE(Shown(model().UILoadingScreen));
  EXPECT_FALSE(Shown(model().UIMainMenu));
  Seconds(0.1);
  EXPECT_TRUE(Shown(model().UIMainMenu));
  EXPECT_TRUE(Log::Contains("------------555555555555555555555555555"));
}

// Returning() would also store a yes, so the two other keys are set by hand. At 4 s the title's
// timed moment has already passed with the dialog open, so the answer itself has to bring the
// title up.
TEST_F(MenuTest, ReturningDeclinerWhoAnswersLateStillReachesTheTitle) {
  Prefs::SetInt(keys::kFirst1, 2);
  Prefs::SetInt(keys::kFirstP, 3);
  Start();
  Seconds(4.0);
  ASSERT_TRUE(Shown(model().UIConsent));
  ASSERT_FALSE(Shown(model().UIMainMenu)) << "the dialog held the title back at its moment";
  engine.Find("MainMenu/UIConsent/Card/NoButton")->GetComponent<Button>()->onClick.Invoke();
  Frames(2);
  EXPECT_TRUE(Shown(model().UIMainMenu));
}

// Play comes about half a second in, well before the title is due. The 3 s after it bring the run
// to 212 frames, about 3.5 s, so the title's moment passes while robot selection is open.
TEST_F(MenuTest, PlayPressedBeforeTheTitlesMomentIsNotCoveredByTheTitle) {
  Start();
  Seconds(0.5);
  engine.Find("MainMenu/UIConsent/Card/YesButton")->GetComponent<Button>()->onClick.Invoke();
  Frames(1);
  menu().Play();
  Seconds(3.0);
  EXPECT_TRUE(Shown(model().UIPlayerSelection));
  EXPECT_FALSE(Shown(model().UIMainMenu)) << "two screens at once";
}

TEST_F(MenuTest, DailyBonusPanelHidesLoadingAndTitleEachFrame) {
  Returning();
  // Overwrites the 3 from Returning(), as if Play had not been pressed. The title would then be
  // forced visible, so the test shows that the bonus panel wins over that rule.
  Prefs::SetInt(keys::kFirstP, 0);
  Start();
  model().DailyRewardPanel->SetActive(true);
  Frames(1);
  EXPECT_FALSE(Shown(model().UILoadingScreen));
  EXPECT_FALSE(Shown(model().UIMainMenu));
  EXPECT_TRUE(Log::Contains("OOOOOOOOOFFFFFFFFF-------------"));
}

TEST_F(MenuTest, TheTitleRulesHoldTheScreensEveryFrameAndLogAsTheyChange) {
  Returning();
  Prefs::SetInt(keys::kFirstP, 0);
  Start();
  // Start writes lines of its own, so the log is cleared to make the counts below cover just the
  // changes made here.
  Log::Clear();
  model().DailyRewardPanel->SetActive(true);
  Seconds(1.0);
  EXPECT_FALSE(Shown(model().UIMainMenu));
  EXPECT_EQ(Log::CountContaining("OOOOOOOOOFFFFFFFFF-------------"), 1u) << "once while the panel shows, not per frame";
  model().DailyRewardPanel->SetActive(false);
  Seconds(1.0);
  EXPECT_TRUE(Shown(model().UIMainMenu));
  EXPECT_EQ(Log::CountContaining("------------OONNNNN"), 1u);
  EXPECT_EQ(Log::CountContaining("MainMenu: title screen allowed"), 1u);
  model().UIMainMenu->SetActive(false);
  Frames(1);
  EXPECT_TRUE(Shown(model().UIMainMenu)) << "still forced back every frame";
  Prefs::SetInt(keys::kFirstP, 3);  // a write the menu did not make itself is read at the next frame
  Frames(1);
  model().UIMainMenu->SetActive(false);
  Frames(1);
  EXPECT_FALSE(Shown(model().UIMainMenu)) << "no longer forced once Play was pressed";
  // The panel's log line is tied to the change and not to the state: 60 frames of showing gave one
  // line, and hiding and showing the panel again gives the second.
  model().DailyRewardPanel->SetActive(true);
  Frames(1);
  EXPECT_EQ(Log::CountContaining("OOOOOOOOOFFFFFFFFF-------------"), 2u) << "again when its rule comes back";
}

TEST_F(MenuTest, QualityFollowsDeviceMemory) {
  struct Case {
    int memoryMb, quality;
  };
  // Each limit is tested on both sides: 2048 MB still gets level 0 and 2049 gets 1, 4096 still
  // gets 1 and 4097 gets 2.
  for (Case c : {Case{1024, 0}, Case{2048, 0}, Case{2049, 1}, Case{4096, 1}, Case{4097, 2}}) {
    Application::SetSystemMemorySize(c.memoryMb);
    // Clears the level left by the case before. Without it, 2048 MB would pass on the 0 that 1024
    // MB had set, even if the menu did nothing.
    Application::SetQualityLevel(-1);
    Start();
    EXPECT_EQ(Application::qualityLevel(), c.quality) << c.memoryMb << " MB";
  }
}

// A stored count of 3 opens cards 0, 1 and 2, since the count is compared with a zero-based index.
// Lock and objective are opposites on each card.
TEST_F(MenuTest, UnlockCountThreeOfTenCards) {
  Returning();
  Prefs::SetInt(keys::UnlockedLevels(0), 3);
  Start();
  Seconds(3.5);
  menu().Play();
  menu().MoveToModeSelection();
  menu().SelectMode(0);
  ASSERT_EQ(model().levelCards.size(), 10u);
  for (size_t i = 0; i < model().levelCards.size(); i++) {
    Button& card = *model().levelCards[i];
    EXPECT_EQ(card.interactable, i < 3) << "card " << i;
    EXPECT_EQ(card.transform().Find("Lock")->gameObject().activeSelf(), i >= 3) << "lock of card " << i;
    EXPECT_EQ(card.transform().Find("Objective")->gameObject().activeSelf(), i < 3) << "objective of card " << i;
  }
  Frames(1);
  EXPECT_FLOAT_EQ(model().levelSelectionRect->horizontalNormalizedPosition(), 1.0f);
  Seconds(0.9);
  EXPECT_FLOAT_EQ(model().levelSelectionRect->horizontalNormalizedPosition(), 1.0f) << "the glide waits 1 s";
  // With the single frame and the 0.9 s before it, this makes 91 frames, about 1.52 s after the
  // mode was chosen. The wait of 1 s and the glide itself must both be over by then.
  Seconds(0.6);
  EXPECT_NEAR(model().levelSelectionRect->horizontalNormalizedPosition(), 0.2f, 1e-4f);
}

// 11 is one more than the ten cards, so the unlock loop must stop at the last card and the scroll
// position must stay within its range, at 1.
TEST_F(MenuTest, UnlockCountPastTheLastCardOpensEveryCard) {
  Returning();
  Prefs::SetInt(keys::UnlockedLevels(0), 11);
  Start();
  menu().SelectMode(0);
  for (auto& card : model().levelCards) EXPECT_TRUE(card->interactable);
  Seconds(1.6);
  EXPECT_FLOAT_EQ(model().levelSelectionRect->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(MenuTest, ModeOneLoadsLevelZeroWithoutPreparingCards) {
  Returning();
  Prefs::SetInt(keys::kLevelId, 4);
  Start();
  Seconds(3.5);
  // The cards are switched off and the scroll is put at 0.5 as markers. Preparing the cards would
  // disturb them, so finding both unchanged shows that mode 1 skipped that step.
  for (auto& card : model().levelCards) card->interactable = false;
  model().levelSelectionRect->SetHorizontalNormalizedPosition(0.5f);
  menu().SelectMode(1);
  EXPECT_EQ(Prefs::GetInt(keys::kModeId, -1), 1);
  EXPECT_EQ(Prefs::GetInt(keys::kLevelId, -1), 0);
  EXPECT_TRUE(Shown(model().UILoadingScreen));
  EXPECT_FALSE(Shown(model().UILevelSelection));
  for (auto& card : model().levelCards) EXPECT_FALSE(card->interactable) << "cards were prepared";
  EXPECT_FLOAT_EQ(model().levelSelectionRect->horizontalNormalizedPosition(), 0.5f);
  // 204 frames after the choice the menu is still the active scene, and 12 frames later, at 3.6 s,
  // the level has replaced it. The load therefore falls between those two moments.
  Seconds(3.4);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  Seconds(0.2);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
}

// No frame runs between the two choices, so the first load is still pending. The stored level must
// stay 0, because a later write would make the pending load open level 3.
TEST_F(MenuTest, ASecondLevelChoiceWhileLoadingIsIgnored) {
  Returning();
  Start();
  menu().SelectMode(2);
  menu().SelectLevel(0);
  menu().SelectLevel(3);
  EXPECT_EQ(Prefs::GetInt(keys::kLevelId, -1), 0);
}

// Mode 2 has its own unlock count, screen and card list. With a count of 2, cards 0 and 1 of its
// four are open, and going back must close this screen rather than mode 0's.
TEST_F(MenuTest, ModeTwoShowsItsOwnCardsLockedBeyondItsCount) {
  Returning();
  Prefs::SetInt(keys::UnlockedLevels(2), 2);
  Start();
  menu().SelectMode(2);
  EXPECT_TRUE(Shown(model().UILevelSelectionUntoldMode));
  EXPECT_FALSE(Shown(model().UILevelSelection));
  ASSERT_EQ(menu().untoldLevelCards.size(), 4u);
  for (size_t i = 0; i < 4; i++) EXPECT_EQ(menu().untoldLevelCards[i]->interactable, i < 2) << "card " << i;
  menu().BackToModeSelection();
  EXPECT_TRUE(Shown(model().UIModeSelection));
  EXPECT_FALSE(Shown(model().UILevelSelectionUntoldMode));
}

TEST_F(MenuTest, ScreenChangesAndTheSelectionStage) {
  Returning();
  Start();
  Seconds(3.5);
  GameObject* stage = engine.Find("SelectionStage");
  Log::Clear();
  menu().Play();
  Frames(1);
  EXPECT_TRUE(Shown(model().UIPlayerSelection));
  EXPECT_FALSE(Shown(model().UIMainMenu));
  EXPECT_TRUE(model().CharacterSelectionCamera->gameObject().activeSelf());
  EXPECT_EQ(model().mainCanvas->renderMode, RenderMode::ScreenSpaceCamera);
  EXPECT_TRUE(stage->activeSelf());
  // The interstitial's request passes the removed-ads switch first, which says so in the log.
  Seconds(0.6);
  EXPECT_FALSE(Log::Contains("Ads are NOT Hidden"));
  Seconds(0.1);
  EXPECT_TRUE(Log::Contains("Ads are NOT Hidden")) << "the interstitial follows Play after 0.65 s";
  // Moves off form 0 first, so that the index of 0 after going back proves a reset.
  selection().playerChange(2);
  menu().BackToMainMenu();
  Frames(1);
  EXPECT_TRUE(Shown(model().UIMainMenu));
  EXPECT_FALSE(stage->activeSelf());
  EXPECT_EQ(PlayerSelectionModel::currentPlayerIndex, 0);
  EXPECT_EQ(model().mainCanvas->renderMode, RenderMode::ScreenSpaceCamera) << "the canvas mode stays";
  menu().Play();
  menu().MoveToModeSelection();
  EXPECT_TRUE(Shown(model().UIModeSelection));
  EXPECT_FALSE(Shown(model().UIPlayerSelection));
  menu().BackToPlayerSelection();
  EXPECT_TRUE(Shown(model().UIPlayerSelection));
  EXPECT_TRUE(shop().players[0]->activeSelf());
  for (int i = 1; i < 4; i++) EXPECT_FALSE(shop().players[static_cast<size_t>(i)]->activeSelf()) << "form " << i;
}

// Two passes, because a drop that ran just once, or started from where the card came to rest,
// would pass the first time and fail the second.
TEST_F(MenuTest, ModeCardsDropIntoPlaceEachTimeTheScreenOpens) {
  Returning();
  Start();
  auto* card = engine.Find("MainMenu/UIModeSelection/CampaignCard")->GetComponent<RectTransform>();
  for (int pass = 0; pass < 2; pass++) {
    menu().MoveToModeSelection();
    Frames(1);
    EXPECT_GT(card->anchoredPosition().y, 300.0f) << "pass " << pass << ": starts above the screen";
    Seconds(1.6);
    EXPECT_FLOAT_EQ(card->anchoredPosition().y, -50.0f) << "pass " << pass;
    menu().BackToPlayerSelection();
  }
}

TEST_F(MenuTest, TheBackgroundCyclesItsShotsEachMovingForItsLength) {
  Returning();
  Start();
  GameObject* jet = engine.Find("MenuBackground/JetPass");
  GameObject* helicopter = engine.Find("MenuBackground/HelicopterPatrol");
  ASSERT_TRUE(jet && helicopter);
  EXPECT_TRUE(jet->activeSelf());
  EXPECT_FALSE(helicopter->activeSelf());
  Vec3 before = jet->transform().position();
  Seconds(2.0);
  EXPECT_GT(glm::distance(jet->transform().position(), before), 20.0f) << "the jet flies across";
  Seconds(3.2);
  EXPECT_FALSE(jet->activeSelf());
  EXPECT_TRUE(helicopter->activeSelf()) << "after the jet's 5 s pass, the helicopter";
  // Brings the total to 1225 frames, about 20.4 s, by which time the whole round of shots has
  // ended and the jet's has begun again.
  Seconds(15.2);
  EXPECT_TRUE(jet->activeSelf()) << "round again after the last shot";
}

TEST_F(MenuTest, CoinsBadgeAndOutsideAddresses) {
  Returning();
  Prefs::SetInt(keys::kCoins, 1234);
  Constants::SetDailyBonusNumber(3);
  Start();
  EXPECT_EQ(model().coinText->text, "1234");
  EXPECT_EQ(model().SelectionScreenCoinText->text, "1234");
  for (size_t i = 0; i < model().DailyRewardTimerImage.size(); i++)
    EXPECT_EQ(model().DailyRewardTimerImage[i]->gameObject().activeSelf(), i == 3) << "badge " << i;
  // Compares the objects and not their words: the running countdown must write into the text of
  // badge 3 itself.
  EXPECT_EQ(model().currentTimerText.get(), model().DailyRewardTimerText[3].get());
  menu().PrivacyPolicy();
  menu().MoreGames();
  menu().RateUS();
  // The fixture's opener records addresses in the order they are asked for, so this also checks
  // that each button opens its own one.
  EXPECT_EQ(opened,
            (std::vector<std::string>{menu().privacyPolicyAddress, menu().moreGamesAddress, menu().rateUsAddress}));
  for (const std::string& a : opened) EXPECT_TRUE(Application::IsOpenableAddress(a)) << a;
}

TEST_F(MenuTest, UnlockEverythingOpensEverySkinAndLevelAndRemovesAdverts) {
  Returning();
  Start();
  Prefs::SetInt(keys::kModeId, 0);
  // Mode 0 and a count of 10 are stored after Start, so at the time of the call the store already
  // opens all ten cards.
  Prefs::SetInt(keys::UnlockedLevels(0), 10);
  menu().SetUnlockEverything();
  EXPECT_TRUE(AdsUtility::areAdsRemoved());
  for (int form = 0; form < 4; form++)
    for (int skin = 0; skin < 7; skin++) EXPECT_TRUE(selection().IsOwned(form, skin)) << form << "/" << skin;
  for (auto& card : model().levelCards) EXPECT_TRUE(card->interactable);
}

}  // namespace mech::test
