/*
 * Drives the robot selection screen from two static indices in PlayerSelectionModel, the form and
 * the skin shown. A change writes the index first and refreshes after: PlayerShifting for a new
 * form, since it swaps the model and finds that model's skin component, or Handler for a new skin
 * on the same form. Owned skins, confirmed skins, coins and the tutorial flag are kept in Prefs,
 * and the buttons follow from what is stored there. Awake seeds those keys before the first
 * refresh, which already asks whether skin 0 is owned.
 */
#include "menu/player_selection_controller.h"

#include "foundation/pref_keys.h"
#include "menu/main_menu_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/binding_json.h"
#include "platform/store/prefs.h"

namespace mech {

// The strings are separate from the C++ identifiers, so renaming a method does not rename its
// bound operation. The odd spellings are part of the bound names.
void PlayerSelectionController::Bind(TypeBinder<PlayerSelectionController>& b) {
  b.Field("playerSelection", &PlayerSelectionController::playerSelection)
      .Field("textureSelection", &PlayerSelectionController::textureSelection)
      .Op("SetInitialPrefs", &PlayerSelectionController::SetInitialPrefs)
      .Op("StartThings", &PlayerSelectionController::StartThings)
      .Op("Handler", &PlayerSelectionController::Handler)
      .Op("CheckPlayerBuy", &PlayerSelectionController::CheckPlayerBuy)
      .Op("FeatureHandler", &PlayerSelectionController::FeatureHandler)
      .Op("PriceHandler", &PlayerSelectionController::PriceHandler)
      .Op("PlayerHandler", &PlayerSelectionController::PlayerHandler)
      .Op("playerChange", &PlayerSelectionController::playerChange)
      .Op("PlayerShifting", &PlayerSelectionController::PlayerShifting)
      .Op("TextureSelctionReference", &PlayerSelectionController::TextureSelctionReference)
      .Op("NextPlayer", &PlayerSelectionController::NextPlayer)
      .Op("PreviousPlayer", &PlayerSelectionController::PreviousPlayer)
      .Op("BuyPlayer", &PlayerSelectionController::BuyPlayer)
      .Op("SelectPlayer", &PlayerSelectionController::SelectPlayer)
      .Op("UnlockEverything", &PlayerSelectionController::UnlockEverything)
      .Op("HandleToturialWindow", &PlayerSelectionController::HandleToturialWindow);
}

void PlayerSelectionController::Awake() {
  instance = Ref<PlayerSelectionController>(this);
  SetInitialPrefs();
  StartThings();
  FeatureHandler();
}

// Clears the shared reference only while it still points here, so a controller that has already
// registered itself in Awake is not dropped when an older one goes.
void PlayerSelectionController::OnDestroy() {
  if (instance.get() == this) instance = {};
}

// Bounded by the size of `players`, not by NumberOfTransformObjects, so a list with fewer models
// gives null for the missing forms and ShowFormModel then does nothing.
GameObject* PlayerSelectionController::FormModel(int index) const {
  if (!playerSelection || index < 0 || index >= static_cast<int>(playerSelection->players.size())) return nullptr;
  return playerSelection->players[static_cast<size_t>(index)].get();
}

void PlayerSelectionController::ShowFormModel(int index, bool shown) {
  if (GameObject* m = FormModel(index)) m->SetActive(shown);
}

// A key that was never written reads as 0, so a skin counts as for sale until a 1 is stored for
// it.
bool PlayerSelectionController::IsOwned(int form, int skin) const {
  return Prefs::GetInt(keys::PlayerIndex(form, skin), 0) == 1;
}

bool PlayerSelectionController::currentOwned() const {
  return IsOwned(PlayerSelectionModel::currentPlayerIndex, PlayerSelectionModel::currentTextureIndex);
}

// Gives 0 when the current form has no skin component; NextPlayer and PreviousPlayer both settle
// on skin 0 in that case.
int PlayerSelectionController::skinCountOfCurrent() const {
  return textureSelection ? textureSelection->skinCount() : 0;
}

void PlayerSelectionController::Click() {
  MainMenuController* menu = MainMenuController::Instance();
  if (menu) menu->PlayClick();
}

void PlayerSelectionController::SetInitialPrefs() {
  if (!playerSelection) return;
  for (int i = 0; i < playerSelection->NumberOfTransformObjects; i++) {
    // Only when absent: rewriting it at every menu start threw away the skin the player confirmed.
    if (!Prefs::HasKey(keys::SelectedPlayerIndex(i))) Prefs::SetInt(keys::SelectedPlayerIndex(i), 0);
    // Written at every start, unlike the key above: skin 0 of each form is always owned, so the
    // default confirmed skin 0 is one the player has.
    Prefs::SetInt(keys::PlayerIndex(i, 0), 1);
  }
}

void PlayerSelectionController::StartThings() {
  // The indices are static and outlive the scene, so the form left from an earlier visit is hidden
  // before the index returns to 0. With the index reset first, that model could stay visible
  // beside form 0.
  ShowFormModel(PlayerSelectionModel::currentPlayerIndex, false);
  PlayerSelectionModel::currentPlayerIndex = 0;
  ShowFormModel(0, true);
  PlayerSelectionModel::currentTextureIndex = 0;
  TextureSelctionReference();
  Handler();
}

// Redraws everything that depends on the two indices, so they and textureSelection must be up to
// date before the call.
void PlayerSelectionController::Handler() {
  CheckPlayerBuy();
  FeatureHandler();
  if (textureSelection) textureSelection->ChangeTexture();
}

void PlayerSelectionController::CheckPlayerBuy() {
  if (!playerSelection) return;
  PlayerSelectionModel& m = *playerSelection;
  auto setInteractable = [](const Ref<GameObject>& go, bool on) {
    if (!go) return;
    if (auto* b = go->GetComponent<Button>()) b->interactable = on;
  };
  if (currentOwned()) {
    setInteractable(m.SelectBtn, true);
    setInteractable(m.NextBtn, true);
    setInteractable(m.BuyBtn, false);
    if (m.price_txt) m.price_txt->text = "Purchased";
  } else {
    // NextBtn is left as it is here, because Update shows it only for an owned skin.
    setInteractable(m.SelectBtn, false);
    setInteractable(m.BuyBtn, true);
    PriceHandler();
  }
}

void PlayerSelectionController::FeatureHandler() {
  if (!playerSelection) return;
  const Features* f = playerSelection->FeaturesOf(PlayerSelectionModel::currentPlayerIndex);
  if (!f) return;
  // A negative index is raised to 0 before the cast, since as a size_t it would become a huge
  // number. A skin past the end of a table leaves that bar at its previous fill.
  size_t s = static_cast<size_t>(std::max(0, PlayerSelectionModel::currentTextureIndex));
  auto fill = [s](const Ref<Image>& img, const std::vector<float>& values) {
    if (img && s < values.size()) img->SetFillAmount(values[s]);
  };
  fill(playerSelection->healthImg, f->health);
  fill(playerSelection->powerImg, f->power);
  fill(playerSelection->rangeImg, f->range);
  fill(playerSelection->damageImg, f->damage);
}

// Only CheckPlayerBuy's branch for an unowned skin comes here, as an owned one shows "Purchased"
// in the same label. Without a price for the skin the text stays unchanged.
void PlayerSelectionController::PriceHandler() {
  if (!playerSelection || !playerSelection->price_txt) return;
  const Features* f = playerSelection->FeaturesOf(PlayerSelectionModel::currentPlayerIndex);
  size_t s = static_cast<size_t>(std::max(0, PlayerSelectionModel::currentTextureIndex));
  if (f && s < f->price.size()) playerSelection->price_txt->text = std::to_string(f->price[s]);
}

// Hides every model but leaves the current index alone, so PlayerShifting or ShowFormModel is
// needed to bring one back.
void PlayerSelectionController::PlayerHandler() {
  if (!playerSelection) return;
  for (auto& p : playerSelection->players)
    if (p) p->SetActive(false);
}

void PlayerSelectionController::playerChange(int index) {
  Click();
  PlayerSelectionModel::currentPlayerIndex = index;
  // Forms can differ in their number of skins, so the old skin index may not exist on the new
  // form. Going from form 0, skin 5 to form 1 shows form 1, skin 0.
  PlayerSelectionModel::currentTextureIndex = 0;
  PlayerShifting();
  ReplayDecorations();
}

void PlayerSelectionController::PlayerShifting() {
  if (!playerSelection) return;
  for (int i = 0; i < playerSelection->NumberOfTransformObjects; i++)
    ShowFormModel(i, i == PlayerSelectionModel::currentPlayerIndex);
  // Must precede Handler, which applies materials through textureSelection; otherwise the skin
  // would go to the form just hidden.
  TextureSelctionReference();
  Handler();
}

void PlayerSelectionController::TextureSelctionReference() {
  GameObject* m = FormModel(PlayerSelectionModel::currentPlayerIndex);
  textureSelection = Ref<PlayerTextureSelection>(m ? m->GetComponentInChildren<PlayerTextureSelection>(true) : nullptr);
}

// Turns both sides off before turning either on, so that whatever runs on activation starts again
// on the two together.
void PlayerSelectionController::ReplayDecorations() {
  if (!playerSelection) return;
  for (auto* side : {&playerSelection->leftSideParent, &playerSelection->rightSideParent})
    if (*side) (*side)->SetActive(false);
  for (auto* side : {&playerSelection->leftSideParent, &playerSelection->rightSideParent})
    if (*side) (*side)->SetActive(true);
}

void PlayerSelectionController::SkinTrigger() {
  // Trigger names count from 1 while skins count from 0: skin 2 fires "C3".
  std::string trigger = "C" + std::to_string(PlayerSelectionModel::currentTextureIndex + 1);
  // Only forms 0 and 3 are sent the trigger, and the activity test leaves out whichever of them is
  // not on the stage.
  for (int form : {0, 3}) {
    GameObject* m = FormModel(form);
    if (!m || !m->activeInHierarchy()) continue;
    if (auto* animator = m->GetComponentInChildren<Animator>()) animator->SetTrigger(trigger);
  }
}

// Steps through the skins of the current form, not through the forms, and wraps at the end: with 7
// skins, 6 + 1 = 7 is not below the count and becomes 0.
void PlayerSelectionController::NextPlayer() {
  Click();
  int count = skinCountOfCurrent();
  int next = PlayerSelectionModel::currentTextureIndex + 1;
  PlayerSelectionModel::currentTextureIndex = next >= count ? 0 : next;
  Handler();
  SkinTrigger();
  ReplayDecorations();
}

void PlayerSelectionController::PreviousPlayer() {
  Click();
  int count = skinCountOfCurrent();
  int previous = PlayerSelectionModel::currentTextureIndex - 1;
  // From skin 0 of 7, previous is -1 and becomes 6. With a count of 0 the max keeps the index at 0
  // instead of -1.
  PlayerSelectionModel::currentTextureIndex = previous < 0 ? std::max(0, count - 1) : previous;
  Handler();
  SkinTrigger();
  ReplayDecorations();
}

void PlayerSelectionController::BuyPlayer() {
  Click();
  if (!playerSelection || currentOwned()) return;
  const Features* f = playerSelection->FeaturesOf(PlayerSelectionModel::currentPlayerIndex);
  size_t s = static_cast<size_t>(std::max(0, PlayerSelectionModel::currentTextureIndex));
  // The price comes from the table the label shows, not from parsing the label back.
  if (!f || s >= f->price.size()) return;
  int price = f->price[s];
  int coins = Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent);
  // Having exactly the price is enough: 500 coins buy a skin priced 500 and leave 0, while 499
  // change nothing.
  if (coins < price) return;
  Prefs::SetInt(keys::PlayerIndex(PlayerSelectionModel::currentPlayerIndex, PlayerSelectionModel::currentTextureIndex),
                1);
  Prefs::SetInt(keys::kCoins, coins - price);
  if (MainMenuController* menu = MainMenuController::Instance()) menu->UpdateCoinUI();
  // The skin now reads as owned, so this turns Buy off, Select on and the price into "Purchased".
  CheckPlayerBuy();
}

// Confirms the shown skin for this form, then moves on to the next form, which starts at its skin
// 0. With four forms, indices 0 to 2 advance and index 3 only stores, staying where it is.
void PlayerSelectionController::SelectPlayer() {
  Prefs::SetInt(keys::SelectedPlayerIndex(PlayerSelectionModel::currentPlayerIndex),
                PlayerSelectionModel::currentTextureIndex);
  if (playerSelection && PlayerSelectionModel::currentPlayerIndex < playerSelection->NumberOfTransformObjects - 1)
    playerChange(PlayerSelectionModel::currentPlayerIndex + 1);
}

// Marks skins as owned without touching the confirmed ones. Four models with 7 stored skins each
// give 28 keys, whatever number of skins a model really has.
void PlayerSelectionController::UnlockEverything() {
  if (!playerSelection) return;
  for (size_t i = 0; i < playerSelection->players.size(); i++)
    for (int j = 0; j < kStoredSkinsPerForm; j++) Prefs::SetInt(keys::PlayerIndex(static_cast<int>(i), j), 1);
  CheckPlayerBuy();
}

void PlayerSelectionController::Update() {
  if (!playerSelection) return;
  PlayerSelectionModel& m = *playerSelection;
  // Select and Next share one role and are never wanted together: Next appears on the last form
  // (index 3 of 4) once the shown skin is owned, Select in all other cases.
  bool last = PlayerSelectionModel::currentPlayerIndex + 1 == m.NumberOfTransformObjects;
  bool next = last && ShownSkinOwned();
  // The comparison limits SetActive to frames where the state really changes.
  if (m.SelectBtn && m.SelectBtn->activeSelf() == next) m.SelectBtn->SetActive(!next);
  if (m.NextBtn && m.NextBtn->activeSelf() != next) m.NextBtn->SetActive(next);
}

bool PlayerSelectionController::ShownSkinOwned() {
  int form = PlayerSelectionModel::currentPlayerIndex, skin = PlayerSelectionModel::currentTextureIndex;
  uint64_t revision = Prefs::Revision();
  // A fresh record holds form -1, which matches no real form, so the first call reads the store.
  // Later calls reuse the answer until the form, the skin or the store revision differs.
  if (form != ownedRead_.form || skin != ownedRead_.skin || revision != ownedRead_.storeRevision)
    ownedRead_ = {form, skin, revision, IsOwned(form, skin)};
  return ownedRead_.owned;
}

void PlayerSelectionController::HandleToturialWindow() {
  // Tutorial sets this flag only in its last step, so a tour that is cut short runs again the next
  // time.
  if (!playerSelection || Prefs::GetInt(keys::kTutorial, 0) != 0) return;
  PlayerSelectionModel& m = *playerSelection;
  for (auto* b : {&m.CarBtn, &m.JetBtn, &m.DogBtn})
    if (*b) (*b)->SetActive(false);
  if (m.TutorialWindow) m.TutorialWindow->SetActive(true);
  if (m.RobotBtn) m.RobotBtn->SetActive(true);
  // The tour starts with an empty stage; Tutorial shows form 0 at its own turn.
  ShowFormModel(0, false);
  StartSequence(Tutorial());
}

// Needs playerSelection to be set, which HandleToturialWindow checks before starting the sequence.
// The current form index is not touched during the tour.
Sequence PlayerSelectionController::Tutorial() {
  PlayerSelectionModel& m = *playerSelection;
  auto show = [](const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
  };
  // Each form button in turn: the button, its pointer, then its own form on the stage.
  struct Stop {
    Ref<GameObject> button, pointer;
    int form;
  };
  const Stop stops[] = {{m.RobotBtn, m.RobotPointer, 0},
                        {m.CarBtn, m.CarPointer, 1},
                        {m.JetBtn, m.JetPointer, 2},
                        {m.DogBtn, m.DogPointer, 3}};
  // Each stop takes 5 s. The first has its pointer at 1 s, its model at 2.5 s and ends at 5 s; the
  // second shows its button at 5 s, its pointer at 6 s and its model at 7.5 s. Four stops make the
  // 20 s of kTutorialSeconds, so a changed wait must be matched there.
  co_await WaitSeconds{1.0f};
  for (size_t i = 0; i < 4; i++) {
    // The first stop has nothing to clear, and its button was already shown by
    // HandleToturialWindow.
    if (i > 0) {
      const Stop& before = stops[i - 1];
      show(before.button, false);
      show(before.pointer, false);
      ShowFormModel(before.form, false);
      show(stops[i].button, true);
      co_await WaitSeconds{1.0f};
    }
    show(stops[i].pointer, true);
    co_await WaitSeconds{1.5f};
    ShowFormModel(stops[i].form, true);
    co_await WaitSeconds{2.5f};
  }
  // The loop only clears the stop before the current one, so the last model is hidden here before
  // form 0 returns.
  ShowFormModel(3, false);
  ShowFormModel(0, true);
  for (const Stop& s : stops) show(s.button, true);
  show(m.TutorialWindow, false);
  Prefs::SetInt(keys::kTutorial, 1);
}

}  // namespace mech
