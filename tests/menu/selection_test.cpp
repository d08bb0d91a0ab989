// Robot selection and the skin shop on the real scene.
#include "content/models/models.h"
#include "menu/selection_labels.h"
#include "menu_fixture.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"

namespace mech::test {

// Reading with -1 as the default tells a stored 0 from a missing key, so the menu's start must
// really have written skin 0 as the choice for each form. An owned skin then shows as purchased,
// with Select usable and Buy not.
TEST_F(MenuTest, FreshInstallOwnsSkinZeroOfEveryForm) {
  Start();
  for (int form = 0; form < 4; form++) {
    EXPECT_TRUE(selection().IsOwned(form, 0)) << "form " << form;
    EXPECT_FALSE(selection().IsOwned(form, 1)) << "form " << form;
    EXPECT_EQ(Prefs::GetInt(keys::SelectedPlayerIndex(form), -1), 0) << "form " << form;
  }
  OpenSelection();
  EXPECT_EQ(PlayerSelectionModel::currentPlayerIndex, 0);
  EXPECT_EQ(PlayerSelectionModel::currentTextureIndex, 0);
  EXPECT_EQ(shop().price_txt->text, "Purchased");
  EXPECT_TRUE(shop().SelectBtn->GetComponent<Button>()->interactable);
  EXPECT_FALSE(shop().BuyBtn->GetComponent<Button>()->interactable);
  EXPECT_FLOAT_EQ(shop().healthImg->fillAmount(), shop().RobotFeatures.health[0]);
}

TEST_F(MenuTest, BuyingASkinNeedsTheWholePrice) {
  struct Case {
    int balance, price;
    bool bought;
    int left;
  };
  // The cases sit at the edge of the rule: exactly 100 for a price of 100 buys and leaves 0, one
  // coin short is refused and leaves the balance alone, and 500 for 250 leaves 250.
  for (Case c : {Case{100, 100, true, 0}, Case{100, 101, false, 100}, Case{500, 250, true, 250}}) {
    // A new store for each case, or the skin bought in the first one would still be owned in the
    // second.
    Prefs::UseMemory();
    if (c.balance != 100) Prefs::SetInt(keys::kCoins, c.balance);  // 100 is the fresh-install balance
    Start();
    // Sets the price of skin 1 of form 1, the one reached below by playerChange(1) and one step
    // forward. It has to be in place before that step, which puts the price on the label.
    shop().CarFeatures.price[1] = c.price;
    OpenSelection();
    selection().playerChange(1);
    selection().NextPlayer();
    ASSERT_EQ(shop().price_txt->text, std::to_string(c.price));
    ASSERT_FALSE(shop().SelectBtn->GetComponent<Button>()->interactable) << "an unowned skin cannot be confirmed";
    selection().BuyPlayer();
    EXPECT_EQ(selection().IsOwned(1, 1), c.bought) << c.balance << " for " << c.price;
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent), c.left) << c.balance << " for " << c.price;
    EXPECT_EQ(model().SelectionScreenCoinText->text, std::to_string(c.left));
    EXPECT_EQ(shop().price_txt->text, c.bought ? "Purchased" : std::to_string(c.price));
  }
}

// The status has three values: for sale when the skin is not owned, owned when it is but another
// is confirmed, and equipped when it is the confirmed one. Each check comes one frame after the
// change, which gives the labels the chance to read the store again.
TEST_F(MenuTest, TheSelectionWordsFollowTheShownSkinAndWhatIsStored) {
  Start();
  OpenSelection();
  auto* labels = engine.FindObjectOfType<SelectionLabels>();
  ASSERT_TRUE(labels && labels->status && labels->counter);
  Frames(1);
  EXPECT_EQ(labels->status->text, "EQUIPPED");
  selection().NextPlayer();
  Frames(1);
  EXPECT_EQ(labels->status->text, "FOR SALE");
  // The counter is one-based: index 1 reads as skin 2.
  EXPECT_EQ(labels->counter->text, "SKIN 2 / " + std::to_string(selection().skinCountOfCurrent()));
  // Stored ownership and confirmation change the words without the shown skin changing.
  Prefs::SetInt(keys::PlayerIndex(0, 1), 1);
  Frames(1);
  EXPECT_EQ(labels->status->text, "OWNED");
  Prefs::SetInt(keys::SelectedPlayerIndex(0), 1);
  Frames(1);
  EXPECT_EQ(labels->status->text, "EQUIPPED");
  // Skin 1 has just been confirmed, so skin 0, equipped at the start, must now read as merely
  // owned.
  selection().PreviousPlayer();
  Frames(1);
  EXPECT_EQ(labels->status->text, "OWNED");
}

// With three skins, back from 0 gives 2 and forward from 2 gives 0. With a single skin, both
// arrows must stay at 0 and not step outside the list.
TEST_F(MenuTest, SkinArrowsWrapAroundTheFormsSkins) {
  Start();
  OpenSelection();
  // Three skins on this form, as a scene may give it.
  selection().textureSelection->material.resize(3);
  selection().PreviousPlayer();
  EXPECT_EQ(PlayerSelectionModel::currentTextureIndex, 2);
  selection().NextPlayer();
  EXPECT_EQ(PlayerSelectionModel::currentTextureIndex, 0);
  selection().textureSelection->material.resize(1);
  selection().NextPlayer();
  EXPECT_EQ(PlayerSelectionModel::currentTextureIndex, 0);
  selection().PreviousPlayer();
  EXPECT_EQ(PlayerSelectionModel::currentTextureIndex, 0);
}

TEST_F(MenuTest, ChangingSkinRepaintsTheModelAndItsGlow) {
  Start();
  OpenSelection();
  selection().NextPlayer();
  selection().NextPlayer();
  PlayerTextureSelection& t = *selection().textureSelection;
  auto* skinned = t.gameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr);
  // Each entry of the material list is the full set for one skin, so the renderer must hold all of
  // set 2. The glow objects use the same index, with just one switched on.
  EXPECT_EQ(skinned->sharedMaterials(), t.material[2]);
  for (size_t j = 0; j < t.particles.size(); j++) EXPECT_EQ(t.particles[j]->activeSelf(), j == 2) << "glow " << j;
}

TEST_F(MenuTest, ANewSkinMakesTheRobotStrikeAPose) {
  Prefs::SetInt(keys::kTutorial, 1);  // the tour would take the robot off the stage for a while
  Start();
  OpenSelection();
  auto* animator = shop().players[0]->GetComponentInChildren<Animator>();
  ASSERT_NE(animator, nullptr);
  // Lets the animator settle in its resting state, so that the pose seen later is known to come
  // from the skin change.
  Frames(2);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
  selection().NextPlayer();  // skin 1: trigger C2
  Seconds(0.3);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Aim");
  // 1.8 s after the change the pose must have ended by itself. The second skin is chosen from
  // rest, so its pose cannot be mistaken for what is left of the first.
  Seconds(1.5);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
  selection().NextPlayer();  // skin 2: trigger C3
  Seconds(0.3);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Flex");
}

// SelectPlayer stores the shown skin and moves on to the next form, so three calls lead from form
// 0 to form 3. Next takes the place of Select once the last form shows its confirmed skin. The
// buttons are checked a frame after each change.
TEST_F(MenuTest, ConfirmingWalksTheFormsAndNextShowsOnTheLast) {
  Start();
  OpenSelection();
  for (int form = 0; form < 3; form++) {
    EXPECT_EQ(PlayerSelectionModel::currentPlayerIndex, form);
    Frames(1);
    EXPECT_TRUE(Shown(shop().SelectBtn));
    EXPECT_FALSE(Shown(shop().NextBtn));
    selection().SelectPlayer();
  }
  selection().SelectPlayer();
  EXPECT_EQ(PlayerSelectionModel::currentPlayerIndex, 3) << "confirming the last form stays on it";
  Frames(1);
  EXPECT_FALSE(Shown(shop().SelectBtn));
  EXPECT_TRUE(Shown(shop().NextBtn));
  // An unowned skin of the last form brings Select back.
  selection().NextPlayer();
  Frames(1);
  EXPECT_TRUE(Shown(shop().SelectBtn));
  EXPECT_FALSE(Shown(shop().NextBtn));
}

TEST_F(MenuTest, ConfirmedSkinsSurviveTheNextMenuStart) {
  Start();
  // Ownership is written straight to the store, because a skin that is not owned cannot be
  // confirmed. Three steps forward from skin 0 then land on skin 3.
  Prefs::SetInt(keys::PlayerIndex(2, 3), 1);
  OpenSelection();
  selection().playerChange(2);
  for (int i = 0; i < 3; i++) selection().NextPlayer();
  selection().SelectPlayer();
  ASSERT_EQ(Prefs::GetInt(keys::SelectedPlayerIndex(2), -1), 3);
  // Loads the menu again on the same store. Start-up gives skin 0 to forms without a choice, and
  // must not write it over the 3 stored for form 2. Form 1 still has its 0.
  Start();
  EXPECT_EQ(Prefs::GetInt(keys::SelectedPlayerIndex(2), -1), 3);
  EXPECT_EQ(Prefs::GetInt(keys::SelectedPlayerIndex(1), -1), 0);
}

// Leaves from form 2, skin 1, so that every value checked has something to be reset from. The
// price and health bar must follow the reset indices, not keep what form 2 showed.
TEST_F(MenuTest, BackToTheTitleAndPlayAgainStartsAtFormZero) {
  Start();
  OpenSelection();
  selection().playerChange(2);
  selection().NextPlayer();
  menu().BackToMainMenu();
  menu().Play();
  EXPECT_EQ(PlayerSelectionModel::currentPlayerIndex, 0);
  EXPECT_EQ(PlayerSelectionModel::currentTextureIndex, 0);
  EXPECT_FLOAT_EQ(shop().healthImg->fillAmount(), shop().RobotFeatures.health[0]);
  EXPECT_EQ(shop().price_txt->text, "Purchased");
  selection().NextPlayer();
  // The arrows act on textureSelection, so it must point at form 0's model again. If it still
  // pointed at form 2's, they would repaint a robot that is off the stage.
  EXPECT_EQ(selection().textureSelection.get(),
            shop().players[0]->GetComponentInChildren<PlayerTextureSelection>(true));
}

TEST_F(MenuTest, TutorialShowsEachButtonsOwnFormOnce) {
  Start();
  OpenSelection();
  ASSERT_TRUE(Shown(shop().TutorialWindow));
  struct Moment {
    double at;
    Ref<GameObject> button;
    int form;
  };
  // The moment each form has been on the stage for a second.
  const Moment moments[] = {
      {3.5, shop().RobotBtn, 0}, {8.5, shop().CarBtn, 1}, {13.5, shop().JetBtn, 2}, {18.5, shop().DogBtn, 3}};
  double now = 0.0;
  for (const Moment& m : moments) {
    // The times in the table count from the opening of the screen, so each step advances by the
    // difference: 3.5 s, then 5 s three times. The last stretch, to 20.2 s, is 1.7 s.
    Seconds(m.at - now);
    now = m.at;
    EXPECT_TRUE(Shown(m.button)) << m.at;
    for (int form = 0; form < 4; form++)
      EXPECT_EQ(shop().players[static_cast<size_t>(form)]->activeSelf(), form == m.form) << m.at << " s, form " << form;
  }
  Seconds(20.2 - now);
  EXPECT_FALSE(Shown(shop().TutorialWindow));
  EXPECT_EQ(Prefs::GetInt(keys::kTutorial, 0), 1);
  // The tour shows the buttons in turn, so its end has to leave all four visible, or the player
  // could not pick a form.
  for (auto* b : {&shop().RobotBtn, &shop().CarBtn, &shop().JetBtn, &shop().DogBtn}) EXPECT_TRUE(Shown(*b));
  Start();
  OpenSelection();
  EXPECT_FALSE(Shown(shop().TutorialWindow)) << "the tour runs once";
}

}  // namespace mech::test
