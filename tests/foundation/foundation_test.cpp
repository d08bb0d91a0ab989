/*
 * Pins down three small foundations the game code leans on: cached singleton lookup, for scene
 * components and for data assets, the delivery rules of the event list, and the stored daily bonus
 * values. The singleton's stored instance, the loaded assets and the preferences are static state
 * that outlives an Engine, so the tests clear or replace what they touch. The event tests count
 * calls on plain listener objects, so order and duplicates show up as numbers.
 */
#include <gtest/gtest.h>

#include "foundation/constants.h"
#include "foundation/event_manager.h"
#include "foundation/singleton.h"
#include "foundation/sound_configuration.h"
#include "platform/core/runtime.h"
#include "platform/store/prefs.h"

namespace mech {
namespace {

class Boss : public Singleton<Boss> {
  MECH_COMPONENT(Boss, Singleton<Boss>)
};

TEST(SingletonTest, LookupFillsOnFirstReadAndRefillsAfterDestroy) {
  Engine engine;
  EXPECT_EQ(Boss::Instance(), nullptr);
  GameObject& a = engine.CreateObject("A");
  a.SetActive(false);
  auto& bossA = a.AddComponent<Boss>();
  EXPECT_EQ(Boss::Instance(), nullptr);  // inactive objects are not found
  a.SetActive(true);
  EXPECT_EQ(Boss::Instance(), &bossA);
  auto& bossB = engine.CreateObject("B").AddComponent<Boss>();
  EXPECT_EQ(Boss::Instance(), &bossA);  // the first found stays while it lives
  // Destroy is followed by a frame before the next lookup, which must then drop the dead component
  // and search again, finding B.
  engine.Destroy(&a);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Boss::Instance(), &bossB);
  // With the stored instance cleared and the last Boss destroyed, the lookup has neither a cached
  // component nor a live one to return.
  Boss::SetInstance(nullptr);
  engine.Destroy(&bossB.gameObject());
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Boss::Instance(), nullptr);
}

TEST(SingletonTest, WrittenInstanceWinsOverCached) {
  Engine engine;
  auto& first = engine.CreateObject("A").AddComponent<Boss>();
  auto& second = engine.CreateObject("B").AddComponent<Boss>();
  EXPECT_EQ(Boss::Instance(), &first);
  // The earlier read has already cached the first Boss, so this proves that an explicit write
  // replaces a cached value, not just an empty one.
  Boss::SetInstance(&second);
  EXPECT_EQ(Boss::Instance(), &second);
}

TEST(SingletonDataAssetTest, FindsLoadedAssetOutsideScenes) {
  EXPECT_EQ(SoundConfiguration::Instance(), nullptr);
  auto& cfg = DataAssets::Add(std::make_unique<SoundConfiguration>());
  EXPECT_EQ(SoundConfiguration::Instance(), &cfg);
  DataAssets::Unload(&cfg);
  EXPECT_EQ(SoundConfiguration::Instance(), nullptr);
}

struct Listener {
  int calls = 0;
  int other = 0;
  void OnEvent() { calls++; }
  void OnOther() { other++; }
};

TEST(EventManagerTest, DeliveryRules) {
  EventList list;
  list.Fire();  // nobody listening: nothing happens
  Listener a, b;
  list.Subscribe(EventHandler::Of(&a, &Listener::OnEvent));
  list.Subscribe(EventHandler::Of(&a, &Listener::OnEvent));
  list.Subscribe(EventHandler::Of(&a, &Listener::OnOther));
  list.Fire();
  EXPECT_EQ(a.calls, 2);  // subscribed twice, called twice
  list.Unsubscribe(EventHandler::Of(&a, &Listener::OnEvent));
  list.Unsubscribe(EventHandler::Of(&b, &Listener::OnEvent));  // not there: no change
  // One OnEvent entry and one OnOther entry remain, since Unsubscribe took out a single duplicate:
  // calls goes from 2 to 3, other from 1 to 2.
  list.Fire();
  EXPECT_EQ(a.calls, 3);
  EXPECT_EQ(a.other, 2);
  EXPECT_EQ(list.size(), 2u);
}

TEST(EventManagerTest, ChangesDuringDeliveryTakeEffectNextTime) {
  EventList list;
  struct SelfRemover {
    EventList* list;
    Listener* late;
    int calls = 0;
    void OnEvent() {
      calls++;
      list->Unsubscribe(EventHandler::Of(this, &SelfRemover::OnEvent));
      list->Subscribe(EventHandler::Of(late, &Listener::OnEvent));
    }
  };
  Listener late, after;
  SelfRemover remover{&list, &late};
  list.Subscribe(EventHandler::Of(&remover, &SelfRemover::OnEvent));
  // Subscribed behind the remover, so delivery reaches this listener after the list has already
  // been changed.
  list.Subscribe(EventHandler::Of(&after, &Listener::OnEvent));
  list.Fire();
  EXPECT_EQ(remover.calls, 1);
  EXPECT_EQ(after.calls, 1);  // still delivered from the list read at the start
  EXPECT_EQ(late.calls, 0);
  list.Fire();
  EXPECT_EQ(remover.calls, 1);
  EXPECT_EQ(late.calls, 1);
}

TEST(ConstantsTest, DailyBonusKeysAndAbsentValues) {
  Prefs::UseMemory();
  EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1);
  EXPECT_EQ(Constants::GetDailyBonusNumber(), 0);
  EXPECT_EQ(Constants::GetDailyBonusLastTime(), "");
  Constants::SetDailyBonusNumber(3);
  Constants::SetDailyBonusLastTime("-123");
  // The fallback of -1 differs from the stored 3, so a wrong key name cannot pass by accident.
  EXPECT_EQ(Prefs::GetInt("DAILY_BONUS_NUMBER_", -1), 3);
  EXPECT_EQ(Prefs::GetString("DAILY_BONUS_LAST_TIME_"), "-123");
  EXPECT_TRUE(Prefs::HasKey(Constants::DAILY_BONUS_LAST_TIME));
}

}  // namespace
}  // namespace mech
