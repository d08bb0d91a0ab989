/*
 * Fills two ready-made panels with their contents: the pause card with its buttons, and the advert
 * card with its countdown. A click on a gameplay button goes through OnGameplay, which looks the
 * controller up at that moment and hands it to the part that does the work. On the advert card one
 * image is shared: ShowAdWithLoading is given it as its countdown image, and CountdownFace reads
 * its sprite's name to write the matching digit on top.
 */
#include "content/scene/pause_windows.h"

#include <cctype>

#include "ads/show_ad_with_loading.h"
#include "content/scene/help_view.h"
#include "content/scene/ui_kit.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_exit.h"
#include "gameplay/pause_control.h"
#include "player/bound_key_label.h"

namespace mech::content {
namespace {

constexpr Color kCard{0.07f, 0.09f, 0.17f, 0.97f};
constexpr Color kAccent{1.0f, 0.62f, 0.1f, 1.0f};
constexpr Color kGood{0.2f, 0.8f, 0.35f, 1.0f};
constexpr Color kButton{0.16f, 0.45f, 0.95f, 0.95f};
constexpr Color kHome{0.35f, 0.38f, 0.46f, 0.95f};
constexpr Color kMist{0.72f, 0.77f, 0.88f, 1.0f};

// Takes a plain function pointer, so the lambdas passed in must capture nothing. With no
// controller alive the click simply does nothing.
void OnGameplay(void (*f)(GameplayController&)) {
  if (GameplayController* gc = GameplayController::Instance()) f(*gc);
}

void Round(GameObject& go) {
  if (auto* img = go.GetComponent<Image>()) img->sprite.name = "RoundCard";
}

// The countdown image carries no picture of its own here: its sprite's name ends in the number it
// stands for, and this writes that number over it.
class CountdownFace final : public Behaviour {
  MECH_COMPONENT(CountdownFace, Behaviour)

 public:
  Ref<Image> source;
  Ref<Text> digit;
  // Runs in the late step so that a sprite changed during the frame's updates has its digit by the
  // end of the same frame. Until both refs are set it leaves the label alone.
  void LateUpdate() override {
    if (!source || !digit) return;
    const std::string& name = source->sprite.name;
    // Steps back from the end over the digits: for "CountdownCircle3" i goes from 16 to 15 and the
    // text becomes "3". A name without a digit at its end gives an empty text.
    size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) i--;
    digit->text = name.substr(i);
    // The number grows with its picture's own size.
    if (auto* rt = source->rectTransform()) digit->fontSize = static_cast<int>(rt->sizeDelta.y * 0.55f);
  }
};

}  // namespace

void BuildPauseWindow(GameObject& pause) {
  if (auto* img = pause.GetComponent<Image>()) img->color = {0.02f, 0.03f, 0.07f, 0.62f};
  // Left of the middle: the big banner takes the right side while the game is paused.
  GameObject& card = Panel(pause, "Card", Anchor::At(0.27f, 0.5f), {0, 0}, {460, 540}, kCard);
  Panel(card, "Edge", Anchor::At(0.5f, 1), {0, -3}, {460, 6}, kAccent);

  Label(card, "Title", "PAUSED", 58, Anchor::At(0.5f, 1), {0, -62}, {420, 76}, Colors::White);
  Panel(card, "Underline", Anchor::At(0.5f, 1), {0, -108}, {120, 5}, kAccent);
  Label(card, "Subtitle", "The city holds its breath.", 20, Anchor::At(0.5f, 1), {0, -138}, {420, 30}, kMist);
  Button& resume = MakeButton(card, "ResumeButton", "RESUME", Anchor::At(0.5f, 1), {0, -210}, {320, 66}, kGood,
                              [] { OnGameplay([](GameplayController& g) { g.Part<PauseControl>().Resume(); }); });
  Round(resume.gameObject());
  Button& restart = MakeButton(card, "RestartButton", "RESTART", Anchor::At(0.5f, 1), {0, -290}, {320, 58}, kButton,
                               [] { OnGameplay([](GameplayController& g) { g.Part<LevelExit>().Restart(); }); });
  Round(restart.gameObject());
  // Settings and help share one row as wide as the other buttons: 208 wide at -56 covers -160 to
  // 48, 100 wide at 110 covers 60 to 160, which makes 320 with a gap of 12.
  Button& settings =
      MakeButton(card, "SettingsButton", "SETTINGS", Anchor::At(0.5f, 1), {-56, -362}, {208, 58}, kButton,
                 [] { OnGameplay([](GameplayController& g) { g.Part<PauseControl>().OpenSettings(); }); });
  Round(settings.gameObject());
  // The help overlay draws over the pause and leaves the pause as it was when it closes.
  Button& help =
      MakeButton(card, "HelpButton", "HELP", Anchor::At(0.5f, 1), {110, -362}, {100, 58}, kButton, [] { OpenHelp(); });
  Round(help.gameObject());
  Button& home = MakeButton(card, "HomeButton", "HOME", Anchor::At(0.5f, 1), {0, -434}, {320, 58}, kHome,
                            [] { OnGameplay([](GameplayController& g) { g.Part<LevelExit>().Home(); }); });
  Round(home.gameObject());
  // One template serves both the label's first text and the component added to it, so the two
  // cannot drift apart.
  constexpr const char* kHint = "{Pause} resumes    {Help} help";
  Label(card, "Hint", BoundControlsText::Expand(kHint), 16, Anchor::At(0.5f, 0), {0, 26}, {420, 24}, kMist)
      .gameObject()
      .AddComponent<BoundControlsText>(kHint);
}

void BuildAdLoadingPanel(GameObject& panel) {
  if (auto* img = panel.GetComponent<Image>()) img->color = {0.02f, 0.03f, 0.07f, 0.72f};
  GameObject& card = Panel(panel, "Card", Anchor::At(0.27f, 0.5f), {0, 0}, {460, 440}, kCard);
  Panel(card, "Edge", Anchor::At(0.5f, 1), {0, -3}, {460, 6}, kAccent);

  Label(card, "Title", "ADVERT BREAK", 44, Anchor::At(0.5f, 1), {0, -58}, {430, 60}, kAccent);
  Label(card, "Subtitle", "The fight goes on in a moment", 20, Anchor::At(0.5f, 1), {0, -102}, {430, 30}, kMist);
  GameObject& holder = Panel(card, "Countdown", Anchor::At(0.5f, 0.5f), {0, -20}, {200, 200}, Colors::Clear);
  GameObject& ring = Panel(holder, "Ring", Anchor::At(0.5f, 0.5f), {0, 0}, {200, 200}, {1, 1, 1, 0.35f});
  ring.GetComponent<Image>()->sprite.name = "Ring";
  GameObject& face = Panel(holder, "CountDownImage", Anchor::At(0.5f, 0.5f), {0, 0}, {150, 150}, kAccent);
  Image& image = *face.GetComponent<Image>();
  // The starting picture and the starting digit agree, so the card already reads "3" before the
  // first update.
  image.sprite.name = "CountdownCircle3";
  Text& digit = Label(face, "Digit", "3", 80, Anchor::Fill(), {0, 0}, {0, 0}, Colors::White);
  // The digit covers the whole face, so it is taken out of pointer hits.
  digit.raycastTarget = false;
  auto& faceText = face.AddComponent<CountdownFace>();
  faceText.source = Ref<Image>(&image);
  faceText.digit = Ref<Text>(&digit);
  Label(card, "Thanks", "Thanks for keeping Mechshift free", 17, Anchor::At(0.5f, 0), {0, 34}, {430, 26}, kMist);

  auto& show = panel.AddComponent<ShowAdWithLoading>();
  // The same image that CountdownFace reads. The names in the list below must go on ending in
  // their number, since the digit is taken from there.
  show.countDownImageComponent = Ref<Image>(&image);
  // Three, two, one: each frame a little smaller than the one before.
  show.countDownSprites = {Sprite{"CountdownCircle3", -1, {0, 0, 150, 150}},
                           Sprite{"CountdownCircle2", -1, {0, 0, 136, 136}},
                           Sprite{"CountdownCircle1", -1, {0, 0, 122, 122}}};
}

}  // namespace mech::content
