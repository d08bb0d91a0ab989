// Mode selection and the two level selection screens.
#include "content/scene/main_menu_scene.h"
#include "content/scene/menu_style.h"
#include "foundation/pref_keys.h"
#include "menu/animation_handler.h"
#include "menu/main_menu_controller.h"
#include "menu/screen_events.h"
#include "platform/store/prefs.h"
#include "platform/tween/tweens.h"

namespace mech::content {
namespace {
using namespace menu_style;

constexpr float kCardDropFrom = 560.0f;  // the mode cards fall in from above the screen

struct ModeCard {
  const char* object;
  const char* title;
  const char* blurb;
  Color color;
};
// The position in this table is the mode number: entry i is what its card passes to SelectMode,
// and BuildModeScreen treats entry 1 as the mode with no unlock count. Reordering the entries
// means changing those places too.
const ModeCard kModes[3] = {
    {"CampaignCard",
     "CAMPAIGN",
     "Ten levels across the city, unlocked one by one. Bosses wait at the end of each.",
     {0.95f, 0.45f, 0.12f, 1.0f}},
    {"OpenWorldCard",
     "FREE ROAM",
     "One endless city. The soldiers never stop coming and the bosses keep calling.",
     {0.2f, 0.62f, 0.95f, 1.0f}},
    {"UntoldCard",
     "UNTOLD",
     "Four short stories, one for each form: robot, car, jet and beast.",
     {0.62f, 0.36f, 0.95f, 1.0f}},
};

// The stored number is capped at the levels that exist, so a saved 12 in a mode of ten levels
// reads "10 / 10 UNLOCKED".
std::string LevelsProgress(int mode, int levelCount) {
  int unlocked = std::min(levelCount, Prefs::GetInt(keys::UnlockedLevels(mode), keys::kUnlockedLevelsAbsent));
  return std::to_string(unlocked) + " / " + std::to_string(levelCount) + " UNLOCKED";
}

// Any target type other than Checkpoint is worded as kills.
std::string TargetLine(const LevelData& level) {
  return std::to_string(level.targetCount) + (level.targetType == TargetType::Checkpoint ? " CHECKPOINTS" : " KILLS");
}

// A level card: the number, the objective, what it counts, and a lock that covers it while it
// cannot be played.
Button& LevelCard(GameObject& parent, const std::string& name, const std::string& top, const std::string& big,
                  const LevelData* level, Anchor anchor, Vec2 pos, Vec2 size, Color color,
                  std::function<void()> onClick) {
  // The button's own label stays empty because the labels added below carry the text.
  Button& card = MakeButton(parent, name, "", anchor, pos, size, kInk, std::move(onClick));
  card.colors.disabledColor = {0.55f, 0.55f, 0.6f, 0.9f};
  GameObject& go = card.gameObject();
  Panel(go, "Band", Anchor{{0, 1}, {1, 1}}, {0, -4}, {0, 8}, color);
  Label(go, "Caption", top, 16, Anchor::At(0.5f, 1), {0, -34}, {size.x - 20, 22}, kMuted);
  Label(go, "Number", big, 64, Anchor::At(0.5f, 1), {0, -90}, {size.x - 20, 76}, Colors::White);
  // A null level is allowed and gives a card with just its caption and number.
  if (level) {
    Label(go, "Objective", level->levelObjective, 17, Anchor::At(0.5f, 0.5f), {0, -40}, {size.x - 30, 80},
          Colors::White);
    Label(go, "Target", TargetLine(*level), 16, Anchor::At(0.5f, 0), {0, 30}, {size.x - 20, 22}, color);
  }
  // The labels and the band must not catch the pointer, so that a press reaches the button under
  // them. The loop sees only direct children made so far, which is why the lock, added afterwards,
  // turns off its own image.
  for (int i = 0; i < go.transform().childCount(); i++)
    if (auto* g = go.transform().GetChild(i)->gameObject().GetComponent<Graphic>()) g->raycastTarget = false;
  // BuildLevelScreens looks this child up by the name "Lock", so the two must be renamed together.
  GameObject& lock = Panel(go, "Lock", Anchor::Fill(), {0, 0}, {0, 0}, {0.02f, 0.02f, 0.04f, 0.86f});
  lock.GetComponent<Image>()->raycastTarget = false;
  // The padlock is plain rectangles. The hole is 14 narrower than the shackle and leaves a rim of
  // 7 at each side. The body comes last and overlaps the lowest 9 units of the shackle, which
  // closes the loop.
  GameObject& shackle = Panel(lock, "Shackle", Anchor::At(0.5f, 0.5f), {0, 6}, {34, 30}, {0.8f, 0.82f, 0.88f, 1.0f});
  Panel(shackle, "Hole", Anchor::At(0.5f, 0.5f), {0, -4}, {20, 22}, {0.05f, 0.05f, 0.08f, 1.0f});
  Panel(lock, "Body", Anchor::At(0.5f, 0.5f), {0, -20}, {52, 40}, {0.8f, 0.82f, 0.88f, 1.0f});
  // Which level is locked stays readable over the cover, in the cover's own muted tone.
  Label(lock, "Caption", top, 16, Anchor::At(0.5f, 1), {0, -34}, {size.x - 20, 22}, kMuted);
  // Same place, size and name as the number on the card, so the two line up and the story cards
  // can resize both by looking up "Number".
  Label(lock, "Number", big, 64, Anchor::At(0.5f, 1), {0, -90}, {size.x - 20, 76}, kMuted);
  Label(lock, "Text", "LOCKED", 18, Anchor::At(0.5f, 0.5f), {0, -62}, {200, 24}, kMuted);
  Label(lock, "Hint", "Win the level before it", 14, Anchor::At(0.5f, 0.5f), {0, -86}, {200, 20}, kMuted);
  return card;
}

}  // namespace

// Builds the cards once, hands them to the animation handler, and leaves whatever can change
// between visits (start height and progress text) to the onShown listener.
void BuildModeScreen(MenuParts& p) {
  GameObject& s = Screen(p.canvas, "UIModeSelection");
  p.model.UIModeSelection = Ref<GameObject>(&s);
  TopBar(
      s, "CHOOSE A MODE", [&c = p.controller] { c.BackToPlayerSelection(); }, false);
  std::vector<Ref<RectTransform>> cards;
  std::vector<Ref<Text>> progress;
  // The card centres fall at x -400, 0 and 400; with a width of 360 that leaves gaps of 40.
  for (int i = 0; i < 3; i++) {
    const ModeCard& mode = kModes[i];
    Button& card =
        MakeButton(s, mode.object, "", Anchor::At(0.5f, 0.5f), {(i - 1) * 400.0f, AnimationHandler::kCardRestY},
                   {360, 420}, kInk, [&c = p.controller, i] { c.SelectMode(i); });
    GameObject& go = card.gameObject();
    Panel(go, "Band", Anchor{{0, 1}, {1, 1}}, {0, -60}, {0, 120}, mode.color);
    Label(go, "Title", mode.title, 40, Anchor::At(0.5f, 1), {0, -60}, {340, 50}, Colors::White);
    Label(go, "Blurb", mode.blurb, 20, Anchor::At(0.5f, 0.5f), {0, -10}, {300, 120}, Colors::White);
    Text& prog = Label(go, "Progress", "", 18, Anchor::At(0.5f, 0), {0, 86}, {320, 24}, kMuted);
    // Card 1 adds nothing to the progress list, so the list holds two entries, for modes 0 and 2.
    // The listener below relies on this.
    if (i == 1)
      prog.text = "ONE ENDLESS LEVEL";
    else
      progress.push_back(Ref<Text>(&prog));
    Panel(go, "PlayBar", Anchor{{0, 0}, {1, 0}}, {0, 30}, {-40, 50}, WithAlpha(mode.color, 0.9f));
    Label(go, "Play", "PLAY", 26, Anchor::At(0.5f, 0), {0, 30}, {300, 40}, Colors::White);
    for (int c = 0; c < go.transform().childCount(); c++)
      if (auto* g = go.transform().GetChild(c)->gameObject().GetComponent<Graphic>()) g->raycastTarget = false;
    cards.push_back(Ref<RectTransform>(card.GetComponent<RectTransform>()));
  }
  // The handler's fields take the cards in table order: campaign, free roam, untold. Go by the
  // index here and not by the field names.
  p.animation.arenaMod = cards[0];
  p.animation.whirlpoolMod = cards[1];
  p.animation.stuntMod = cards[2];
  auto& events = s.AddComponent<ScreenEvents>();
  // Just the level counts are copied, so the listener holds no reference to the level set or to
  // this function's parameters.
  std::vector<int> counts;
  for (const ModeData& mode : p.levels.modes) counts.push_back(static_cast<int>(mode.levels.size()));
  events.onShown.AddListener([cards, progress, counts] {
    // The cards fall in from above each time the screen opens.
    for (auto& c : cards)
      if (c) c->SetAnchoredPosition({c->anchoredPosition().x, kCardDropFrom});
    // This has to follow the loop above, which puts the cards at their starting height. The
    // handler is looked up at showing time and may be null.
    if (AnimationHandler::animationHandler) AnimationHandler::animationHandler->ModsSelectionAnimation();
    for (size_t i = 0; i < progress.size(); i++) {
      // Turns the list position back into a mode number: entry 0 is mode 0 and entry 1 is mode 2.
      int mode = i == 0 ? 0 : 2;
      // A level set with too few modes gives a count of 0 instead of an index out of range.
      int count = mode < static_cast<int>(counts.size()) ? counts[static_cast<size_t>(mode)] : 0;
      // Read again at each showing, so levels unlocked since the last visit are counted.
      if (progress[i]) progress[i]->text = LevelsProgress(mode, count);
    }
  });
}

void BuildLevelScreens(MenuParts& p) {
  // Mode 0: a scroll view of cards.
  GameObject& s = Screen(p.canvas, "UILevelSelection");
  p.model.UILevelSelection = Ref<GameObject>(&s);
  TopBar(
      s, "CAMPAIGN", [&c = p.controller] { c.BackToModeSelection(); }, false);
  GameObject& view = Panel(s, "levelSelectionRect", Anchor{{0, 0.5f}, {1, 0.5f}}, {0, -20}, {-160, 400}, Colors::Clear);
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.vertical = false;
  p.model.levelSelectionRect = Ref<ScrollRect>(&scroll);
  // A named local, so the references to mode lists below can bind to it without a copy. When a
  // mode is missing its loop simply makes no cards.
  const std::vector<LevelData> noLevels;
  const std::vector<LevelData>& campaign = p.levels.modes.empty() ? noLevels : p.levels.modes[0].levels;
  constexpr float kCardW = 240.0f, kGap = 26.0f;
  // One gap before the first card and one after each card: ten cards give 26 + 10 * 266 = 2686.
  float width = kGap + static_cast<float>(campaign.size()) * (kCardW + kGap);
  GameObject& content = Panel(view, "Content", Anchor::At(0, 1), {0, 0}, {width, 400}, Colors::Clear);
  auto* contentRect = content.GetComponent<RectTransform>();
  // With the pivot at the top left, the row starts at the view's left edge and extends to the
  // right.
  contentRect->pivot = {0.0f, 1.0f};
  scroll.content = Ref<RectTransform>(contentRect);
  for (size_t i = 0; i < campaign.size(); i++) {
    int index = static_cast<int>(i);
    // The player sees numbers from 1, while SelectLevel gets the index from 0. Card centres lie at
    // x 146, 412, 678 and so on.
    Button& card = LevelCard(content, "LevelCard" + std::to_string(i), "LEVEL", std::to_string(i + 1), &campaign[i],
                             Anchor::At(0, 0.5f), {kGap + kCardW * 0.5f + static_cast<float>(i) * (kCardW + kGap), 0},
                             {kCardW, 360}, kAccent, [&c = p.controller, index] { c.SelectLevel(index); });
    // Each card starts 0.06 s after the one before it, so the tenth begins at 0.59 s.
    PopIn(card.gameObject(), 0.05f + 0.06f * static_cast<float>(i), 0.3f);
    // Pushed in level order, so a position in levelCards is also the level index.
    p.model.levelCards.push_back(Ref<Button>(&card));
  }
  // Paging for a mouse: a quarter of the row at a time.
  auto page = [sc = Ref<ScrollRect>(&scroll)](float by) {
    if (!sc) return;
    // Stops a scroll still under way, so two quick presses do not leave two tweens driving the
    // same position.
    Tween::Kill(sc.get());
    // The step counts from where the row is now and is held to the ends: from 0.9, a step of 0.25
    // stops at 1.0.
    Tween::HorizontalNormalizedPos(*sc, std::clamp(sc->horizontalNormalizedPosition() + by, 0.0f, 1.0f), 0.3f)
        .SetEase(Ease::OutCubic);
  };
  p.animation.arenaLevelCards = Ref<RectTransform>(contentRect);
  MakeButton(s, "ScrollLeftButton", "<", Anchor::At(0, 0.5f), {40, -20}, {56, 120}, kBackButton,
             [page] { page(-0.25f); });
  MakeButton(s, "ScrollRightButton", ">", Anchor::At(1, 0.5f), {-40, -20}, {56, 120}, kBackButton,
             [page] { page(0.25f); });
  HintCard(s, "Hint", "Drag or use the arrows to see every level", 16, Anchor::At(0.5f, 0), {0, 46}, {440, 32});

  // The handler's level-card entry is wired to the screen as the menu's screens are; it has no
  // motion of its own (the cards pop in by themselves).
  s.AddComponent<ScreenEvents>().onShown.AddListener([] {
    if (AnimationHandler::animationHandler) AnimationHandler::animationHandler->ArenaLevelSelectionAnimation();
  });

  // Mode 2: four cards, one per form.
  GameObject& u = Screen(p.canvas, "UILevelSelectionUntoldMode");
  p.model.UILevelSelectionUntoldMode = Ref<GameObject>(&u);
  TopBar(
      u, "UNTOLD", [&c = p.controller] { c.BackToModeSelection(); }, false);
  // The stories are at index 2, so the set needs at least three modes.
  const std::vector<LevelData>& untold = p.levels.modes.size() > 2 ? p.levels.modes[2].levels : noLevels;
  // Each story is named after the form it is played as.
  auto formWord = [](const LevelData& level) -> std::string {
    // The first listed player type decides the word; an empty list reads as the robot.
    if (level.players.empty()) return "ROBOT";
    switch (level.players.front()) {
      case PlayerType::Car:
        return "CAR";
      case PlayerType::Flying:
        return "JET";
      case PlayerType::Animal:
        return "BEAST";
      default:
        return "ROBOT";
    }
  };
  // Four cards fill the row: centres at x -420, -140, 140 and 420 with a width of 250. Further
  // stories get no card.
  for (size_t i = 0; i < untold.size() && i < 4; i++) {
    int index = static_cast<int>(i);
    Button& card =
        LevelCard(u, "UntoldLevelCard" + std::to_string(i), "STORY " + std::to_string(i + 1), formWord(untold[i]),
                  &untold[i], Anchor::At(0.5f, 0.5f), {(static_cast<float>(i) - 1.5f) * 280.0f, -20}, {250, 380},
                  {0.62f, 0.36f, 0.95f, 1.0f}, [&c = p.controller, index] { c.SelectLevel(index); });
    // These cards show a word where the others show a number, so the type is made smaller on both
    // the card and its lock cover to fit the width.
    for (Transform* holder : {&card.transform(), card.transform().Find("Lock")})
      if (Transform* n = holder ? holder->Find("Number") : nullptr) n->gameObject().GetComponent<Text>()->fontSize = 44;
    PopIn(card.gameObject(), 0.05f + 0.08f * static_cast<float>(i), 0.3f);
    // The story cards are kept by the controller, unlike the campaign cards, which go to the
    // model.
    p.controller.untoldLevelCards.push_back(Ref<Button>(&card));
  }
}

}  // namespace mech::content
