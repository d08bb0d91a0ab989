/*
 * Places markers around a target object and checks where their icons land on the map panel, and
 * when those icons are shown, hidden or destroyed. The fixture's constructor fixes the scale, and
 * the tests move objects or change settings, run a frame and read the icon through its marker.
 * Icons follow changes at the next frame, so a read without one would see the old state.
 */
#include "platform/kits/minimap/minimap_marker.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/ui/rect_transform.h"

namespace mech::test {
namespace {

class MinimapTest : public ::testing::Test {
 protected:
  Engine engine;
  // The engine is declared first because the members below are created from it during
  // construction.
  GameObject& player = engine.CreateObject("Player");
  Minimap& map = engine.CreateObject("Minimap").AddComponent<Minimap>();

  MinimapTest() {
    map.target = &player.transform();
    map.range = 60.0f;
    map.panelSize = Vec2(180.0f);  // 90 map units from centre to edge: 1.5 per world unit
  }
  MinimapMarker& Marker(const std::string& name, const Vec3& at) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(at);
    return go.AddComponent<MinimapMarker>();
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  static Vec2 Where(const MinimapMarker& m) { return m.icon()->GetComponent<RectTransform>()->anchoredPosition(); }
};

// At 1.5 map units per world unit, 30 to the east gives x = 45. With the player turned east the
// same offset points up. Without rotation and at zoom 2 it is 30 * 1.5 * 2 = 90, although the
// player still faces east.
TEST_F(MinimapTest, IconsSitWhereTheirObjectsStandAroundTheTargetAndTurnWithIt) {
  MinimapMarker& east = Marker("Tank", {30, 0, 0});
  Frame();
  ASSERT_NE(east.icon(), nullptr);
  EXPECT_TRUE(east.icon()->activeInHierarchy());
  EXPECT_NEAR(glm::length(Where(east) - Vec2(45.0f, 0.0f)), 0.0f, 1e-3f);
  // Facing east puts the tank straight ahead: the top of the map.
  player.transform().SetRotation(FromEuler({0, 90, 0}));
  Frame();
  EXPECT_NEAR(glm::length(Where(east) - Vec2(0.0f, 45.0f)), 0.0f, 1e-3f);
  // Zoom shows less ground, larger.
  map.rotateWithTarget = false;
  map.zoom = 2.0f;
  Frame();
  EXPECT_NEAR(glm::length(Where(east) - Vec2(90.0f, 0.0f)), 0.0f, 1e-3f);
}

TEST_F(MinimapTest, HideShowAndRemove) {
  MinimapMarker& m = Marker("Soldier", {10, 0, 10});
  MinimapMarker& other = Marker("Pickup", {-10, 0, 0});
  Frame();
  GameObject* icon = m.icon();
  ASSERT_NE(icon, nullptr);
  m.Hide();
  Frame();
  EXPECT_FALSE(icon->activeSelf());
  m.Show();
  Frame();
  EXPECT_TRUE(icon->activeSelf());
  m.gameObject().SetActive(false);
  Frame();
  EXPECT_FALSE(icon->activeSelf()) << "an inactive object leaves no icon on the map";
  m.gameObject().SetActive(true);

  // The Ref turns false once the icon is destroyed, which a plain pointer could not show. The
  // soldier is fetched beforehand too, as the marker must not be used after Remove.
  Ref<GameObject> iconRef(icon);
  GameObject& soldier = m.gameObject();
  m.Remove();
  Frame();
  EXPECT_FALSE(iconRef);
  EXPECT_EQ(soldier.GetComponent<MinimapMarker>(), nullptr);
  EXPECT_EQ(map.markerCount(), 1u);
  EXPECT_TRUE(other.icon()->activeSelf());
}

TEST_F(MinimapTest, BeyondRangeHiddenUnlessClampedToTheEdge) {
  MinimapMarker& far = Marker("Far", {0, 0, 200});
  MinimapMarker& pinned = Marker("Pinned", {0, 0, -200});
  pinned.clampToEdge = true;
  Frame();
  EXPECT_FALSE(far.icon()->activeSelf());
  ASSERT_TRUE(pinned.icon()->activeSelf());
  EXPECT_NEAR(glm::length(Where(pinned) - Vec2(0.0f, -90.0f)), 0.0f, 1e-3f);
}

// Uses its own engine because the fixture would create the map before any marker.
TEST(MinimapOrderTest, MarkersMadeBeforeTheMinimapJoinItAndDestroyedOnesLeave) {
  Engine other;
  GameObject& early = other.CreateObject("Early");
  early.AddComponent<MinimapMarker>();
  GameObject& p = other.CreateObject("P");
  auto& lateMap = other.CreateObject("Map").AddComponent<Minimap>();
  lateMap.target = &p.transform();
  other.Frame(1.0 / 60.0);
  EXPECT_EQ(lateMap.markerCount(), 1u);
  ASSERT_NE(early.GetComponent<MinimapMarker>()->icon(), nullptr);
  Ref<GameObject> icon(early.GetComponent<MinimapMarker>()->icon());
  other.Destroy(&early);
  other.Frame(1.0 / 60.0);
  other.Frame(1.0 / 60.0);
  EXPECT_EQ(lateMap.markerCount(), 0u);
  EXPECT_FALSE(icon);
}

}  // namespace
}  // namespace mech::test
