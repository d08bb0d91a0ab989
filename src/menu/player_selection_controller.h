#pragma once
// The robot selection screen: the four forms one after the other, their skins, stat bars and
// prices, buying skins with coins and confirming one skin per form, and a one-time tutorial of the
// form buttons. Lives on an object that stays active for the whole menu scene (so that ownership
// is settled at the scene's start); the screen's activation calls Handler and the tutorial.
#include <cstdint>

#include "foundation/singleton.h"
#include "menu/player_selection_model.h"
#include "menu/player_texture_selection.h"

namespace mech {

class PlayerSelectionController : public Singleton<PlayerSelectionModel> {
  MECH_COMPONENT(PlayerSelectionController, Singleton<PlayerSelectionModel>)

 public:
  static inline Ref<PlayerSelectionController> instance;
  Ref<PlayerSelectionModel> playerSelection;
  Ref<PlayerTextureSelection> textureSelection;

  // Skins every form can hold in the stored keys (the unlock-everything reward marks them all).
  static constexpr int kStoredSkinsPerForm = 7;
  // Seconds of scaled time per tutorial step; the whole tour lasts 20 s.
  static constexpr float kTutorialSeconds = 20.0f;

  void SetInitialPrefs();
  void StartThings();
  void Handler();
  void CheckPlayerBuy();
  void FeatureHandler();
  void PriceHandler();
  void PlayerHandler();
  void playerChange(int index);
  void PlayerShifting();
  void TextureSelctionReference();
  void NextPlayer();
  void PreviousPlayer();
  void BuyPlayer();
  void SelectPlayer();
  void UnlockEverything();
  void HandleToturialWindow();

  bool IsOwned(int form, int skin) const;
  bool currentOwned() const;
  int skinCountOfCurrent() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static void Bind(TypeBinder<PlayerSelectionController>& b);

 private:
  GameObject* FormModel(int index) const;
  void ShowFormModel(int index, bool shown);
  void ReplayDecorations();
  void SkinTrigger();
  void Click();
  Sequence Tutorial();
  // Whether the skin shown is owned, as read at this form, skin and store revision: the frame's
  // Next-or-confirm choice asks it every frame on the last form.
  bool ShownSkinOwned();
  struct OwnedRead {
    int form = -1, skin = -1;
    uint64_t storeRevision = 0;
    bool owned = false;
  } ownedRead_;
};

}  // namespace mech
