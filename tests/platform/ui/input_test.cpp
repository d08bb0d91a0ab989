/*
 * Drives the UI's pointer handling with screen points and checks which element is hit, which
 * button clicks and which events a pressed element receives. Boxes are placed by their offset from
 * the middle of the 800 x 600 screen, so an offset of {100, 0} puts a centre at (500, 300). The
 * first tests cover hit order and what blocks a hit; the later ones build on that with presses,
 * drags, several pointers and clicks by object path. Click handlers count into local variables,
 * which the tests read after the pointer calls.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace mech {
namespace {

// Back spans x 250 to 550, Child 375 to 425 and Front 450 to 550. The point at x = 460 therefore
// lies in both Back and Front, and the later sibling must win, while x = 300 is in Back alone.
TEST_F(UiTest, TheLastDrawnTargetUnderThePointerIsHit) {
  GameObject& back = ImageBox("Back", {0, 0}, {300, 300});
  ImageBox("Child", {0, 0}, {50, 50}, &back);
  ImageBox("Front", {100, 0}, {100, 100});  // a later sibling of Back: drawn over it
  EXPECT_EQ(HitName({400, 300}), "Child");
  EXPECT_EQ(HitName({460, 300}), "Front");
  EXPECT_EQ(HitName({300, 300}), "Back");
  EXPECT_EQ(HitName({10, 10}), "none");
  // The list runs from the topmost target down, so its first entry agrees with the single hit.
  // Front is absent because x = 410 is left of its edge at 450.
  auto all = ui().RaycastAll({410, 300});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->gameObject().name(), "Child");
  EXPECT_EQ(all[1]->gameObject().name(), "Back");
}

TEST_F(UiTest, HigherSortingCanvasesAndOverlaysCoverTheRest) {
  ImageBox("OnFirst", {0, 0}, {100, 100});
  GameObject& second = engine.CreateObject("Second");
  second.AddComponent<RectTransform>();
  auto& secondCanvas = second.AddComponent<Canvas>();
  ImageBox("OnSecond", {0, 0}, {100, 100}, &second);
  EXPECT_EQ(HitName({400, 300}), "OnSecond");  // equal order: the later canvas is on top
  // Switching the canvas off and on would move it to the top if ties were broken by the order of
  // enabling; hierarchy order has to decide instead.
  canvas->SetEnabled(false);
  canvas->SetEnabled(true);  // enabled last, still earlier in the hierarchy
  EXPECT_EQ(HitName({400, 300}), "OnSecond");
  canvas->sortingOrder = 5;
  EXPECT_EQ(HitName({400, 300}), "OnFirst");
  // The sorting order is still 5 here, so this shows that the render mode is compared before the
  // order.
  canvas->renderMode = RenderMode::ScreenSpaceCamera;  // under every overlay, whatever its order
  EXPECT_EQ(HitName({400, 300}), "OnSecond");
  // With the overlay gone the camera canvas takes the hit again, so it was covered and not
  // excluded from hits.
  secondCanvas.SetEnabled(false);
  EXPECT_EQ(HitName({400, 300}), "OnFirst");
}

// What may stop the top element from taking the pointer: each case hides the top one in its own
// way, and the pointer must then land on the element under it.
struct PassCase {
  const char* name;
  std::function<void(GameObject& top)> change;
  bool passesThrough;
};

class HitRules : public UiTest, public ::testing::WithParamInterface<PassCase> {};

// Holder comes after Under and covers the same area, so a case that passes through also proves
// that Holder itself does not take the pointer. Top is its child, which lets a case act on the
// parent and check that the effect reaches down.
TEST_P(HitRules, OnlyVisibleBlockingTargetsAreHit) {
  ImageBox("Under", {0, 0}, {200, 200});
  GameObject& holder = Box("Holder", {0, 0}, {200, 200});
  GameObject& top = ImageBox("Top", {0, 0}, {100, 100}, &holder);
  GetParam().change(top);
  EXPECT_EQ(HitName({400, 300}), GetParam().passesThrough ? "Under" : "Top");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HitRules,
    ::testing::Values(
        PassCase{"Untouched", [](GameObject&) {}, false},
        PassCase{"Inactive", [](GameObject& t) { t.SetActive(false); }, true},
        PassCase{"ParentInactive", [](GameObject& t) { t.transform().parent()->gameObject().SetActive(false); }, true},
        PassCase{"ImageDisabled", [](GameObject& t) { t.GetComponent<Image>()->SetEnabled(false); }, true},
        PassCase{"NotARaycastTarget", [](GameObject& t) { t.GetComponent<Image>()->raycastTarget = false; }, true},
        PassCase{"GroupAboveLetsThrough",
                 [](GameObject& t) {
                   // The group goes on the parent, not on Top, so the setting has to be found by
                   // looking up the tree.
                   t.transform().parent()->gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
                 },
                 true},
        PassCase{"GroupNotInteractableStillBlocks",
                 [](GameObject& t) {
                   // Interactable and blocksRaycasts are separate: this one stops use but leaves
                   // the element in the way of whatever lies under it.
                   t.transform().parent()->gameObject().AddComponent<CanvasGroup>().interactable = false;
                 },
                 false},
        PassCase{"InvisibleStillBlocks", [](GameObject& t) { t.GetComponent<Image>()->color.a = 0.0f; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The counters are passed by reference and go up with each click. A's centre is at 400 - 100 =
// 300, well clear of B, which starts at x = 460.
TEST_F(UiTest, ATapOnAButtonClicksItAndOnlyIt) {
  int a = 0, b = 0;
  ButtonBox("A", {-100, 0}, {80, 80}, a);
  ButtonBox("B", {100, 0}, {80, 80}, b);
  Tap({300, 300});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // Text on a button is hit first; the click goes up to the button.
  int c = 0;
  Button& withLabel = ButtonBox("C", {0, 200}, {200, 60}, c);
  Box("Label", {0, 0}, {100, 30}, &withLabel.gameObject()).AddComponent<Text>().text = "Play";
  Tap({400, 500});
  EXPECT_EQ(c, 1);
}

// Two presses are made but one click is expected. The first is released over B and counts for
// neither button; the second moves by (2, 1), about 2.2 pixels, which stays below the drag
// threshold.
TEST_F(UiTest, AClickNeedsDownAndUpOnTheSameButtonWithoutADrag) {
  int a = 0, b = 0;
  ButtonBox("A", {-100, 0}, {80, 80}, a);
  ButtonBox("B", {100, 0}, {80, 80}, b);
  ui().PointerDown({300, 300});
  ui().PointerUp({500, 300});  // let go over another button
  ui().PointerDown({300, 300});
  ui().PointerMove({302, 301});  // a small wobble is still a click
  ui().PointerUp({302, 301});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(UiTest, ButtonsThatMayNotBeUsedSwallowTheTapWithoutActing) {
  int under = 0, top = 0;
  ButtonBox("Under", {0, 0}, {300, 300}, under);
  Button& topButton = ButtonBox("Top", {0, 0}, {100, 100}, top);
  topButton.interactable = false;
  Tap({400, 300});
  EXPECT_EQ(top, 0);
  EXPECT_EQ(under, 0);  // covered by the greyed-out button
  EXPECT_EQ(topButton.CurrentTint(), topButton.colors.disabledColor);
  topButton.interactable = true;
  // The button's own flag is back on, so the group on the canvas object is now the one thing that
  // makes it unusable.
  canvasObject->AddComponent<CanvasGroup>().interactable = false;
  EXPECT_FALSE(topButton.IsInteractable());
  Tap({400, 300});
  EXPECT_EQ(top, 0);
}

// The pad's centre is at (200, 200) and it reaches from 125 to 275 on both axes. The press belongs
// to pointer 3, and that id has to be passed to every later call for the same press.
TEST_F(UiTest, ThePressedElementKeepsThePointerForDragsAndRelease) {
  GameObject& pad = ImageBox("Pad", {-200, -100}, {150, 150});
  auto& trigger = pad.AddComponent<PointerEventTrigger>();
  std::vector<std::string> log;
  Vec2 lastDrag{0.0f};
  trigger.onPointerDown = [&](const PointerEventData& e) { log.push_back("down " + std::to_string(e.pointerId)); };
  trigger.onDrag = [&](const PointerEventData& e) {
    log.push_back("drag");
    // Overwritten on each drag, so the last event remains: (600, 400) - (200, 200) = (400, 200).
    // The offset is measured from the press point, not from the previous move.
    lastDrag = e.position - e.pressPosition;
  };
  trigger.onPointerUp = [&](const PointerEventData&) { log.push_back("up"); };
  trigger.onPointerClick = [&](const PointerEventData&) { log.push_back("click"); };
  int other = 0;
  ButtonBox("Elsewhere", {200, 100}, {100, 100}, other);

  ui().PointerDown({200, 200}, 3);
  EXPECT_EQ(ui().pressedObject(3), &pad);
  ui().PointerMove({202, 200}, 3);  // under the drag threshold
  ui().PointerMove({240, 230}, 3);
  ui().PointerMove({600, 400}, 3);  // far outside the pad, over another button
  ui().PointerUp({600, 400}, 3);
  // Three moves give two drags, as the first one is too short. The release still goes to the pad
  // although it happens over the other button, and no click follows because the press had become a
  // drag.
  EXPECT_EQ(log, (std::vector<std::string>{"down 3", "drag", "drag", "up"}));
  EXPECT_EQ(lastDrag, Vec2(400, 200));
  EXPECT_EQ(other, 0);
  EXPECT_FALSE(ui().isPointerDown(3));
}

// The second press must not replace the first, and the releases come in the opposite order, so the
// state has to be kept per pointer id.
TEST_F(UiTest, TwoPointersPressTwoElementsAtOnce) {
  int left = 0, right = 0;
  ButtonBox("Left", {-200, 0}, {100, 100}, left);
  ButtonBox("Right", {200, 0}, {100, 100}, right);
  ui().PointerDown({200, 300}, 0);
  ui().PointerDown({600, 300}, 1);
  ui().PointerUp({600, 300}, 1);
  ui().PointerUp({200, 300}, 0);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
}

struct ClickCase {
  const char* name;
  // Runs after the button is built and before the click, and may change the button or its parent
  // panel.
  std::function<void(Button&)> change;
  const char* reason;  // empty: clickable
};

class ClickByObject : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

// Clicking by path has to obey the same limits as a real pointer, so a refused click must leave
// the counter at 0 as well as report a failure.
TEST_P(ClickByObject, FollowsThePointersRulesAndSaysWhyNot) {
  int clicks = 0;
  GameObject& panel = Box("Panel", {0, 0}, {300, 300});
  Button& b = ButtonBox("Play", {0, 0}, {100, 100}, clicks, &panel);
  GetParam().change(b);
  ClickResult r = ui().Click("Canvas/Panel/Play");
  std::string expected = GetParam().reason;
  EXPECT_EQ(static_cast<bool>(r), expected.empty());
  EXPECT_EQ(clicks, expected.empty() ? 1 : 0);
  // Looks for a fragment, so the rest of the message can be reworded without touching the cases.
  EXPECT_NE(r.reason.find(expected), std::string::npos) << r.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickByObject,
    ::testing::Values(ClickCase{"Clickable", [](Button&) {}, ""},
                      ClickCase{"Inactive",
                                [](Button& b) { b.gameObject().transform().parent()->gameObject().SetActive(false); },
                                "inactive"},
                      ClickCase{"Disabled", [](Button& b) { b.SetEnabled(false); }, "disabled"},
                      ClickCase{"NotInteractable", [](Button& b) { b.interactable = false; }, "not interactable"},
                      ClickCase{"GroupNotInteractable",
                                [](Button& b) {
                                  b.transform().parent()->gameObject().AddComponent<CanvasGroup>().interactable = false;
                                },
                                "canvas group"},
                      ClickCase{"GroupLetsThrough",
                                [](Button& b) {
                                  b.transform().parent()->gameObject().AddComponent<CanvasGroup>().blocksRaycasts =
                                      false;
                                },
                                "raycasts"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two failures must stay distinct: the first path leads to no object, the second finds one
// that has no Button.
TEST_F(UiTest, ClickByPathNamesWhatIsMissing) {
  Box("Plain", {0, 0}, {10, 10});
  EXPECT_NE(ui().Click("Canvas/Nobody").reason.find("no such object"), std::string::npos);
  EXPECT_NE(ui().Click("Canvas/Plain").reason.find("no Button"), std::string::npos);
}

}  // namespace
}  // namespace mech
