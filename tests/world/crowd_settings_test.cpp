// The crowd's avoidance quality as a stored setting: the bound field stores and applies a choice
// at once, refuses what is not a choice, and a new scene starts from the stored one.
#include "world/crowd_settings.h"

#include <gtest/gtest.h>

#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_world.h"
#include "platform/store/prefs.h"

namespace mech {
namespace {

class CrowdSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Prefs::UseMemory();
  }
  CrowdSettings& Add(Engine& engine) { return engine.CreateObject("CrowdSettings").AddComponent<CrowdSettings>(); }
};

TEST_F(CrowdSettingsTest, TheBoundFieldStoresAndAppliesAChoiceAndRefusesOthers) {
  Engine engine;
  CrowdSettings& settings = Add(engine);
  const FieldBinding* field = settings.Type().FindField("avoidanceQuality");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->get(settings), "Medium");  // nothing stored yet
  NavigationWorld& nav = engine.System<NavigationWorld>();
  for (const char* choice : {"High", "Low", "Medium"}) {
    SCOPED_TRACE(choice);
    field->set(settings, choice);
    EXPECT_EQ(EnumName(nav.avoidance().quality), std::string(choice));
    EXPECT_EQ(Prefs::GetString(CrowdSettings::kSettingKey), choice);
    EXPECT_EQ(field->get(settings), choice);
  }
  // The far agents' cheaper quality is not the player's to change here.
  EXPECT_EQ(nav.avoidance().farQuality, NavAvoidance::Low);
  for (const char* refused : {"None", "Good"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(field->set(settings, refused), BindingError);
    EXPECT_EQ(nav.avoidance().quality, NavAvoidance::Medium);
    EXPECT_EQ(Prefs::GetString(CrowdSettings::kSettingKey), "Medium");
  }
}

TEST_F(CrowdSettingsTest, ANewSceneStartsFromTheStoredChoice) {
  struct Case {
    const char* stored;
    NavAvoidance applied;
  } cases[] = {{"High", NavAvoidance::High}, {"Low", NavAvoidance::Low}, {"bogus", NavAvoidance::Medium}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::SetString(CrowdSettings::kSettingKey, c.stored);
    Engine engine;
    Add(engine);
    EXPECT_EQ(engine.System<NavigationWorld>().avoidance().quality, c.applied);
  }
}

}  // namespace
}  // namespace mech
