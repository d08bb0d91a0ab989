/*
 * Exercises separate parts of the core: behaviour members reached by name, scene changes,
 * transform conversions and the filter on opened addresses. Bind registers the members of Target
 * under strings; SendMessage then passes a std::any to an op, while the TypeInfo gets, sets and
 * calls with JSON values. Scene builders and the URL opener are static state, so the tests that
 * install them remove them at the end.
 */
#include <gtest/gtest.h>

#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"

namespace mech {
namespace {

struct DamageRecord {
  int amount = 0;
};

class Target : public Behaviour {
  MECH_COMPONENT(Target, Behaviour)
 public:
  int health = 300;
  float speed = 1.5f;
  int deaths = 0;
  void ApplyDamage(DamageRecord r) { health -= r.amount; }
  void Hit(int amount) { health -= amount; }
  void OnDead() { deaths++; }
  int Twice(int v) { return v * 2; }
  static void Bind(TypeBinder<Target>& b) {
    b.Field("health", &Target::health)
        .Field("speed", &Target::speed)
        .Op("ApplyDamage", &Target::ApplyDamage)
        .Op("Hit", &Target::Hit)
        .Op("OnDead", &Target::OnDead)
        .Op("Twice", &Target::Twice);
  }
};

TEST(BindingTest, MessagesByNameReachEveryReceiverWithTheirArgument) {
  Engine engine;
  GameObject& go = engine.CreateObject("T");
  auto& t = go.AddComponent<Target>();
  go.SendMessage("ApplyDamage", std::any(DamageRecord{120}));
  go.SendMessage("Hit", std::any(30));
  go.SendMessage("OnDead");
  go.SendMessage("Nobody");  // no receiver, not required: silent
  // Both arguments arrived: 300 - 120 - 30 = 150.
  EXPECT_EQ(t.health, 150);
  EXPECT_EQ(t.deaths, 1);
  Log::Clear();
  go.SendMessage("Nobody", true);
  EXPECT_TRUE(Log::Contains("has no receiver"));
}

TEST(BindingTest, FieldsAndOpsThroughJson) {
  Engine engine;
  auto& t = engine.CreateObject("T").AddComponent<Target>();
  const TypeInfo& type = t.Type();
  EXPECT_EQ(type.name(), "Target");
  EXPECT_TRUE(type.IsA("Behaviour"));
  // The JSON number is a double and is converted to the field's float.
  type.FindField("speed")->set(t, 4.0);
  EXPECT_FLOAT_EQ(t.speed, 4.0f);
  EXPECT_EQ(type.FindField("health")->get(t), 300);
  EXPECT_EQ(type.FindOp("Twice")->call(t, Json::array({21})), 42);
  // Twice takes one argument, so an empty array is refused rather than filled with a default.
  EXPECT_THROW(type.FindOp("Twice")->call(t, Json::array()), BindingError);
  EXPECT_THROW(type.FindField("health")->set(t, "x"), BindingError);
  // Inherited from Behaviour.
  type.FindField("enabled")->set(t, false);
  EXPECT_FALSE(t.enabled());
}

TEST(SceneTest, LoadTakesEffectNextFrameAndKeepsSurvivors) {
  SceneRegistry::Register(0, "menu", [](Engine& e) { e.CreateObject("MenuRoot"); });
  SceneRegistry::Register(1, "game", [](Engine& e) { e.CreateObject("GameRoot"); });
  Engine engine;
  engine.LoadSceneNow(0);
  GameObject& keeper = engine.CreateObject("Keeper");
  engine.DontDestroyOnLoad(keeper);
  // A Ref, unlike a plain pointer, can still be asked after its object is destroyed.
  Ref<GameObject> menuRoot(engine.Find("MenuRoot"));
  ASSERT_TRUE(menuRoot);
  // This only requests the change: scene 0 and its root stay until the next Frame, so code running
  // now keeps its objects.
  engine.LoadScene(1);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  EXPECT_TRUE(menuRoot);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_FALSE(menuRoot);
  EXPECT_NE(engine.Find("Keeper"), nullptr);
  EXPECT_NE(engine.Find("GameRoot"), nullptr);
  SceneRegistry::Clear();
}

TEST(TransformTest, EulerConventionAndWorldLocalRoundTrip) {
  Engine engine;
  GameObject& parent = engine.CreateObject("P");
  GameObject& child = engine.CreateObject("C", &parent.transform());
  parent.transform().SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(parent.transform().forward().x, 1.0f, 1e-5f);  // yaw 90 turns +Z into +X
  parent.transform().SetPosition({10, 0, 0});
  child.transform().SetLocalPosition({0, 0, 2});
  Vec3 p = child.transform().position();
  // The parent's yaw turns the local offset of 2 along Z into 2 along X, so x is 10 + 2 = 12.
  EXPECT_NEAR(p.x, 12.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  // SetPosition takes a world position, which has to be converted through the parent's turn and
  // offset to be stored as a local one.
  child.transform().SetPosition({0, 5, 0});
  EXPECT_NEAR(glm::length(child.transform().position() - Vec3(0, 5, 0)), 0.0f, 1e-4f);
  Vec3 e{30, 45, 10};
  Vec3 back = ToEuler(FromEuler(e));
  EXPECT_NEAR(back.x, e.x, 1e-3f);
  EXPECT_NEAR(back.y, e.y, 1e-3f);
  EXPECT_NEAR(back.z, e.z, 1e-3f);
}

TEST(ApplicationTest, OnlyHttpAddressesAreOpened) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {{"https://example.org/privacy", true}, {"http://example.org", true}, {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},        {"https://a b", false},       {"--help", false},
               {"HTTPS://EXAMPLE.ORG", true}};
  std::vector<std::string> opened;
  // Replaces the real opener so that nothing is launched. It answers true each time, so a false
  // result must come from the filter.
  Application::SetUrlOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  for (const auto& c : cases) EXPECT_EQ(Application::OpenURL(c.address), c.ok) << c.address;
  // The two lower-case addresses and the upper-case one got through; the refused ones never
  // reached the opener.
  EXPECT_EQ(opened.size(), 3u);
  // The opener holds a reference to the local list, so it must go before the list does.
  Application::SetUrlOpener(nullptr);
}

}  // namespace
}  // namespace mech
