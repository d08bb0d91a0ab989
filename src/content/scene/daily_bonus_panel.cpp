// The main menu's rewards: the daily bonus window with the calendar's days, the countdown on the
// next-bonus badge, the coin counter the coins fly to, the free gift behind a timed unlock and the
// daily reminder.
#include <cmath>

#include "content/scene/main_menu_scene.h"
#include "content/scene/menu_style.h"
#include "foundation/pref_keys.h"
#include "menu/main_menu_controller.h"
#include "menu/screen_events.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/store/prefs.h"
#include "platform/tween/tweens.h"
#include "rewards/bonus_calendar.h"
#include "rewards/coin_animation_manager.h"
#include "rewards/daily_bonus.h"
#include "rewards/daily_notification.h"
#include "rewards/reward_remaining_time.h"
#include "rewards/time_management.h"
#include "rewards/timed_unlock.h"

namespace mech::content {
namespace {
using namespace menu_style;

constexpr Color kDayCard{0.09f, 0.12f, 0.2f, 1.0f};
constexpr Color kGrandDay{0.45f, 0.2f, 0.62f, 1.0f};
constexpr Color kClaimed{0.1f, 0.55f, 0.28f, 0.92f};
// The most coins a claimed day sends flying; it has no effect on the amount paid.
constexpr int kCoinsPerClaim = 8;
constexpr int kFreeGiftCoins = 150;
// The saved mark that the gift was taken. Under another name, players who already had it would be
// offered it again.
constexpr const char* kFreeGiftClaimed = "FREE_GIFT_CLAIMED";

// The renderer draws an image by the shape its sprite names.
void Shape(GameObject& go, const char* sprite) {
  if (auto* image = go.GetComponent<Image>()) image->sprite.name = sprite;
}

// A coin as the menu draws one: a gold disc with a darker rim and a shine.
GameObject& CoinGlyph(GameObject& parent, const std::string& name, Vec2 pos, float size) {
  // All parts are sized from one number: a coin of 50 has a face of 40 and a shine of 11, set 8 to
  // the left and 8 up.
  GameObject& coin = Panel(parent, name, Anchor::At(0.5f, 0.5f), pos, {size, size}, {0.86f, 0.58f, 0.04f, 1.0f});
  Shape(coin, "Circle");
  Shape(Panel(coin, "Face", Anchor::At(0.5f, 0.5f), {0, 0}, {size * 0.8f, size * 0.8f}, kCoin), "Circle");
  Shape(Panel(coin, "Shine", Anchor::At(0.5f, 0.5f), {-size * 0.16f, size * 0.16f}, {size * 0.22f, size * 0.22f},
              {1.0f, 0.97f, 0.7f, 1.0f}),
        "Circle");
  return coin;
}

Prefab CoinMarker() {
  return Prefab{"CoinMarker", [](GameObject& root) {
                  auto& rect = root.AddComponent<RectTransform>();
                  rect.sizeDelta = {34, 34};
                  // The root's own image is invisible; what is seen is the coin built under it.
                  root.AddComponent<Image>().color = Colors::Clear;
                  CoinGlyph(root, "Coin", {0, 0}, 30.0f);
                  GameObject& voice = Engine::Get().CreateObject("CoinSound", &root.transform());
                  auto& source = voice.AddComponent<AudioSource>(ClipLibrary::Get("coin"));
                  source.playOnAwake = false;
                  source.volume = 0.5f;
                }};
}

// A burst of coins from a screen point, a little apart in place and time, as a payout looks.
void CoinBurst(Vec2 from, int coins) {
  for (int i = 0; i < coins; i++) {
    float angle = 2.4f * static_cast<float>(i);  // a spiral, the same every time
    // The radius starts at 12 and grows by 5 per coin, so the eighth coin starts 47 from the
    // centre.
    Vec2 at = from + Vec2(std::cos(angle), std::sin(angle)) * (12.0f + 5.0f * static_cast<float>(i));
    // Coins leave 0.05 apart, the eighth after 0.35. The position is copied, since this function
    // has returned by then.
    Tween::DelayedCall(0.05f * static_cast<float>(i), [at] {
      // The manager is looked up when the delay ends and not before, because it may be gone by
      // that time.
      if (CoinAnimationManager* m = CoinAnimationManager::instance.get()) m->SpawnCoinsFromScreen(at);
    });
  }
}

// After the window closes, the title comes back unless another window holds the screen.
void BackToTitle(MainMenuModel& model) {
  // Unless the saved value is exactly 2, the title is left alone; a missing value counts as 0.
  if (Prefs::GetInt(keys::kFirst1, 0) != 2) return;
  // A window that was never set counts as not showing.
  auto showing = [](const Ref<GameObject>& go) { return go && go->activeSelf(); };
  if (showing(model.UIConsent) || showing(model.UILoadingScreen) || showing(model.UIPlayerSelection) ||
      showing(model.UIModeSelection) || showing(model.UILevelSelection) || showing(model.UILevelSelectionUntoldMode))
    return;
  if (model.UIMainMenu) model.UIMainMenu->SetActive(true);
}

// Plain pointers into the panel's own children. The listener that uses them belongs to the same
// panel.
struct DayCard {
  Button* button = nullptr;
  GameObject* claimed = nullptr;
  GameObject* claimHint = nullptr;
};

// The card itself is the button, so a tap anywhere on it claims the day. The mark and the hint are
// laid over it, both hidden until the window is shown.
DayCard BuildDay(GameObject& row, int index, const CalendarDay& day, Vec2 pos, Vec2 size) {
  bool grand = day.bonusType == BonusType::UnlockEverything;
  Button& b = MakeButton(row, "Day" + std::to_string(index + 1), "", Anchor::At(0.5f, 0.5f), pos, size,
                         grand ? kGrandDay : kDayCard);
  GameObject& card = b.gameObject();
  Label(card, "DayLabel", "DAY " + std::to_string(index + 1), 22, Anchor::At(0.5f, 1), {0, -24}, {size.x, 30},
        grand ? kCyan : kMuted);
  if (day.bonusType == BonusType::Coins) {
    // Bigger days show a pile: the side coins behind the front one.
    if (day.integer >= 500) {
      CoinGlyph(card, "CoinLeft", {-32, 2}, 38.0f);
      CoinGlyph(card, "CoinRight", {32, 2}, 38.0f);
    }
    if (day.integer >= 1000) CoinGlyph(card, "CoinTop", {0, 34}, 34.0f);
    // Comes after the others so that it lies in front. A day of 300 shows one coin, 500 shows
    // three and 1000 shows four.
    CoinGlyph(card, "CoinIcon", {0, 4}, 50.0f);
    Label(card, "Amount", "+" + std::to_string(day.integer), 30, Anchor::At(0.5f, 0), {0, 40}, {size.x, 40}, kCoin);
  } else if (grand) {
    Label(card, "Reward", "UNLOCK EVERYTHING", 32, Anchor::At(0.5f, 0.5f), {0, 6}, {size.x, 44}, Colors::White);
    Label(card, "Detail", "every skin of every form  +  no adverts", 18, Anchor::At(0.5f, 0), {0, 40}, {size.x, 30},
          {0.85f, 0.8f, 1.0f, 1.0f});
  } else {
    Label(card, "Reward", "MYSTERY CAR", 24, Anchor::At(0.5f, 0.5f), {0, 0}, {size.x, 40}, Colors::White);
  }
  GameObject& hint = Panel(card, "ClaimHint", Anchor::At(0.5f, 0), {0, 0}, {size.x * 0.7f, 26}, kGood);
  Shape(hint, "Round");
  Label(hint, "Text", "TAP TO CLAIM", 16, Anchor::Fill(), {0, 0}, {0, 0}, Colors::White);
  hint.SetActive(false);
  GameObject& claimed = Panel(card, "Claimed", Anchor::Fill(), {0, 0}, {0, 0}, kClaimed);
  Label(claimed, "Text", "CLAIMED", 24, Anchor::Fill(), {0, 0}, {0, 0}, Colors::White);
  // The mark covers the whole card, and without this it would catch the taps meant for the button.
  claimed.GetComponent<Image>()->raycastTarget = false;
  Shape(claimed, "Round");
  claimed.SetActive(false);
  // Filled by position, so the order must match the fields: button, claimed, hint.
  return {&b, &claimed, &hint};
}

// Builds the window hidden and gives the bonus one entry per day. An empty calendar still makes a
// window, just without cards.
void BuildPanel(MenuParts& p, DailyBonus& bonus, const std::vector<CalendarDay>& days) {
  GameObject& panel = Panel(p.canvas, "DailyRewardPanel", Anchor::Fill(), {0, 0}, {0, 0}, {0.0f, 0.0f, 0.0f, 0.6f});
  panel.SetActive(false);
  p.model.DailyRewardPanel = Ref<GameObject>(&panel);
  bonus.dailyBonusUIObject = Ref<GameObject>(&panel);
  GameObject& card = Panel(panel, "Card", Anchor::At(0.5f, 0.5f), {0, 0}, {940, 580}, kInk);
  Shape(card, "RoundCard");
  PopIn(card, 0.0f, 0.35f);
  Label(card, "Heading", "DAILY BONUS", 44, Anchor::At(0.5f, 1), {0, -48}, {800, 56}, kAccent);
  Label(card, "Subheading", "Come back every day: the rewards grow, and day 7 unlocks everything.", 19,
        Anchor::At(0.5f, 1), {0, -92}, {860, 28}, kMuted);
  GameObject& grid = Panel(card, "Days", Anchor::At(0.5f, 0.5f), {0, -40}, {900, 440}, Colors::Clear);

  // Four days on the top row, the rest below; the last day of a long calendar takes two places.
  std::vector<DayCard> cards;
  const Vec2 cell{196, 196};
  const float gap = 16.0f;
  size_t n = days.size();
  size_t top = std::min<size_t>(4, n);
  for (size_t i = 0; i < n; i++) {
    bool upper = i < top;
    size_t inRow = upper ? top : n - top;
    size_t col = upper ? i : i - top;
    // True when the lower row has fewer cards than the top one. With seven days it has three
    // against four, so the last card widens to fill a gap of one place; with eight, both rows hold
    // four and none widens.
    bool rowEndsWide = !upper && inRow < top;
    bool wide = rowEndsWide && i + 1 == n;
    float units = static_cast<float>(inRow) + (rowEndsWide ? 1.0f : 0.0f);
    // For seven days both rows measure 4 * 196 + 3 * 16 = 832, so their edges line up inside the
    // 900 grid.
    float rowWidth = units * cell.x + (units - 1) * gap;
    // Gives the card's centre. Day 7 is in column 2: -416 + 2 * 212 + 204 = 212. Being 408 wide,
    // it runs from 8 to 416, the row's right edge.
    float x =
        -rowWidth * 0.5f + static_cast<float>(col) * (cell.x + gap) + (wide ? cell.x + gap * 0.5f : cell.x * 0.5f);
    Vec2 size = wide ? Vec2(cell.x * 2 + gap, cell.y) : cell;
    // Centres at 106 and -106 leave the same gap of 16 between the rows as between the columns.
    cards.push_back(BuildDay(grid, static_cast<int>(i), days[i], {x, upper ? 106.0f : -106.0f}, size));
    // Added in calendar order, so a day's place in this list is the index its button passes to
    // GiveBonus.
    bonus.dailyBonuses.push_back({days[i].bonusType, days[i].integer, Ref<Button>(cards.back().button)});
  }
  for (size_t i = 0; i < n; i++) {
    Button& b = *cards[i].button;
    // The bonus and the menu model are held by reference and must outlive the button. The day is a
    // copy, and the button is a Ref.
    b.onClick.AddListener([&bonus, &model = p.model, i, day = days[i], btn = Ref<Button>(&b)] {
      // Read before the bonus is given, so that nothing the claim does to the window can shift
      // where the coins start.
      Vec2 from = btn ? btn->gameObject().GetComponent<RectTransform>()->screenPosition() : Vec2(0.0f);
      bonus.GiveBonus(static_cast<int>(i));
      BackToTitle(model);
      // One coin per hundred, kept between 3 and 8: a day of 150 sends 3, 500 sends 5 and 1000
      // sends 8. Days that pay no coins send none.
      if (day.bonusType == BonusType::Coins) CoinBurst(from, std::clamp(day.integer / 100, 3, kCoinsPerClaim));
    });
  }
  // Each time the window opens: the days already taken are marked, the offered one asks for a tap.
  auto& events = panel.AddComponent<ScreenEvents>();
  // The cards are copied into the listener, because the local list ends with this function.
  events.onShown.AddListener([&bonus, cards] {
    for (size_t i = 0; i < cards.size(); i++) {
      // With currentBonus at 2, days 1 and 2 are marked as claimed and day 3 shows the hint.
      cards[i].claimed->SetActive(static_cast<int>(i) < bonus.currentBonus);
      cards[i].claimHint->SetActive(static_cast<int>(i) == bonus.currentBonus);
    }
  });
}

// The badge of the next bonus: a caption over the countdown the timer writes.
void DressBadges(MainMenuModel& model) {
  for (size_t i = 0; i < model.DailyRewardTimerImage.size(); i++) {
    Image* badge = model.DailyRewardTimerImage[i].get();
    if (!badge) continue;
    badge->GetComponent<RectTransform>()->sizeDelta = {0, 14};
    Label(badge->gameObject(), "Caption", "NEXT BONUS IN", 13, Anchor{{0, 0.55f}, {1, 1}}, {0, 0}, {0, 0},
          {0.2f, 0.1f, 0.0f, 1.0f});
    // The list of texts may be shorter than the list of badges, so both the index and the entry
    // are checked.
    if (i < model.DailyRewardTimerText.size() && model.DailyRewardTimerText[i]) {
      Text& t = *model.DailyRewardTimerText[i];
      auto* r = t.GetComponent<RectTransform>();
      r->SetAnchors({0, 0}, {1, 0.62f});
      r->sizeDelta = {0, 0};
      t.fontSize = 24;
      // Only a placeholder until the timer writes the real countdown.
      t.text = "23:59:59";
    }
  }
}

void BuildFreeGift(MenuParts& p) {
  // Once claimed, the gift isn't built at all in later menus.
  if (!p.model.UIMainMenu || Prefs::GetInt(kFreeGiftClaimed, 0) == 1) return;
  GameObject& title = *p.model.UIMainMenu;
  Button& gift = MakeButton(title, "FreeGiftButton", "", Anchor::At(0, 0), {130, 110}, {200, 84}, kGood);
  Label(gift.gameObject(), "Label", "FREE GIFT", 24, Anchor::At(0.5f, 0.5f), {16, 12}, {180, 30}, Colors::White);
  Label(gift.gameObject(), "Amount", "+" + std::to_string(kFreeGiftCoins), 20, Anchor::At(0.5f, 0.5f), {16, -16},
        {180, 26}, kCoin);
  CoinGlyph(gift.gameObject(), "CoinIcon", {-70, 0}, 30.0f);
  gift.onClick.AddListener([g = Ref<Button>(&gift), &menu = p.controller] {
    // Checked again at the tap: the button was built before the claim, and a second tap must not
    // pay twice.
    if (!g || Prefs::GetInt(kFreeGiftClaimed, 0) == 1) return;
    menu.PlayClick();
    // Adds to the saved balance. A player with no saved coins starts from kCoinsAbsent, so the
    // gift comes on top of that.
    Prefs::SetInt(keys::kCoins, Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent) + kFreeGiftCoins);
    Prefs::SetInt(kFreeGiftClaimed, 1);
    // The screen position is read while the button is still active; it is hidden just after.
    CoinBurst(g->gameObject().GetComponent<RectTransform>()->screenPosition(), 5);
    g->gameObject().SetActive(false);
  });
  // A child that fills the button, so the lock covers the gift and its caption until the time is
  // up.
  GameObject& lock =
      Panel(gift.gameObject(), "TimedUnlock", Anchor::Fill(), {0, 0}, {0, 0}, {0.05f, 0.07f, 0.12f, 1.0f});
  Shape(lock, "Round");
  // Switched off while the component below gets its fields and on again at the end, so that it
  // doesn't wake with empty names and references.
  lock.SetActive(false);
  Text& timer = Label(lock, "Timer", "UNLOCKS IN\n00:10:00", 18, Anchor::Fill(), {0, 0}, {0, 0}, Colors::White);
  auto& unlock = lock.AddComponent<TimedUnlock>();
  unlock.timePrefString = "FREE_GIFT_TIMED_UNLOCK_";
  unlock.unlockPrefString = "FREE_GIFT_UNLOCK_STATUS_";
  // Keep in step with the 00:10:00 in the starting text above.
  unlock.minutesToUnlock = 10;
  unlock.timerTextComponent = Ref<Text>(&timer);
  unlock.normalButton = Ref<Button>(&gift);
  lock.SetActive(true);
}

}  // namespace

void BuildRewards(MenuParts& p) {
  // The time keeper first: the calendar and the countdown read what it measured.
  GameObject& keeper = p.engine.CreateObject("TimeManagement");
  keeper.AddComponent<TimeManagement>();

  std::vector<CalendarDay> days;
  // A calendar that fails to load leaves the list empty and logs an error. The rest of the rewards
  // are still built.
  CalendarLoadResult calendar = LoadBonusCalendar(DefaultBonusCalendarPath());
  if (calendar.days)
    days = *calendar.days;
  else
    Log::Error("DailyBonus: " + calendar.error + "; no daily bonus this run");
  GameObject& control = p.engine.CreateObject("DailyBonus");
  auto& bonus = control.AddComponent<DailyBonus>();
  BuildPanel(p, bonus, days);

  DressBadges(p.model);
  if (!p.model.DailyRewardTimerImage.empty() && p.model.DailyRewardTimerImage[0]) {
    Transform* badges = p.model.DailyRewardTimerImage[0]->transform().parent();
    // Goes on the parent of the first badge, so one countdown component sits above the badges
    // placed there.
    if (badges) badges->gameObject().AddComponent<RewardRemainingTime>();
  }

  if (p.model.coinText) {
    if (Transform* pill = p.model.coinText->transform().parent()) {
      Transform* icon = pill->Find("CoinIcon");
      // The manager goes on the coin icon beside the counter, or on the counter's frame if there
      // is no icon.
      auto& coins = (icon ? icon->gameObject() : pill->gameObject()).AddComponent<CoinAnimationManager>();
      coins.markerPrefab = CoinMarker();
      coins._canvas = Ref<Canvas>(p.canvas.GetComponent<Canvas>());
    }
  }
  BuildFreeGift(p);

  GameObject& reminder = p.engine.CreateObject("DailyNotification");
  auto& daily = reminder.AddComponent<DailyNotification>();
  daily.Hours = 24;
  daily.MessageText = "Your daily bonus is ready: come back and claim it!";
}

}  // namespace mech::content
