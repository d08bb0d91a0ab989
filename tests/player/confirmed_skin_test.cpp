// The skin confirmed in the menu is the one each form wears in play.
#include "player/confirmed_skin.h"

#include "content/models/models.h"
#include "foundation/pref_keys.h"
#include "gameplay/gameplay_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace mech::test {

// The skin choices are stored before the level is built. A confirmed skin that is not owned falls
// back to skin 0: the car has 3 confirmed but wears 0, while the robot owns skin 2 and wears it.
TEST_F(GameplayFixture, EachFormWearsItsConfirmedSkinWhenOwned) {
  struct Case {
    PlayerType form;
    int confirmed;
    bool owned;
    int worn;
  };
  const Case cases[] = {{PlayerType::Robot, 2, true, 2},
                        {PlayerType::Car, 3, false, 0},
                        {PlayerType::Flying, 6, true, 6},
                        {PlayerType::Animal, 0, true, 0}};
  for (const Case& c : cases) {
    int f = static_cast<int>(c.form);
    Prefs::SetInt(keys::SelectedPlayerIndex(f), c.confirmed);
    Prefs::SetInt(keys::PlayerIndex(f, c.confirmed), c.owned ? 1 : 0);
    // Skin 0 is owned by each form, so the fallback is itself an owned skin.
    Prefs::SetInt(keys::PlayerIndex(f, 0), 1);
  }
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 50, "maximumEnemiesAtATime": 1, "players": ["Robot"]})"));
  Start();
  GameplayModel& m = *gc().gameplayModel;
  // Every form in turn, each shown twice, so a later form's paint never lingers on an earlier one.
  for (int pass = 0; pass < 2; pass++) {
    for (const Case& c : cases) {
      PlayerController* pc = nullptr;
      // The list can hold empty entries and several players of one form; the test wants the one
      // with index 0.
      for (auto& p : m.playersList)
        if (p && p->playerType == c.form && p->playerIndex == 0) pc = p.get();
      ASSERT_NE(pc, nullptr);
      GameObject& form = pc->gameObject();
      // Switching off first makes the next call a real change from inactive to active, even if
      // this form was already showing.
      form.SetActive(false);
      form.SetActive(true);
      auto* paint = form.GetComponent<PlayerMaterialChange>();
      ASSERT_NE(paint, nullptr);
      auto* renderer = paint->Meshes.at(0)->GetComponent<MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      // The expected material comes from the form's own list, indexed by the skin it should wear.
      const auto& want = paint->Material_.at(static_cast<size_t>(c.worn));
      ASSERT_FALSE(renderer->sharedMaterials().empty());
      EXPECT_EQ(renderer->sharedMaterials()[0], want[0]) << EnumName(c.form) << " pass " << pass;
      form.SetActive(false);
    }
  }
  EXPECT_EQ(PlayerMaterialChange::currentTextureIndex, 0) << "the shared index is left as it was";
}

}  // namespace mech::test
