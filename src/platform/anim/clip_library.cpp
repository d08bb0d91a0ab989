/*
 * Builds ready-made clips for a figure of named parts from a few keyframes, and a controller that
 * joins six of them into a state machine. Key times are fractions of the period or length passed
 * in, so a clip stretches as a whole. Looping clips end on the pose they start with, while
 * one-shot clips may end in a different one. The order in which the controller adds its
 * transitions decides which wins when several could fire.
 */
#include "platform/anim/clip_library.h"

#include <algorithm>

namespace mech::clip_library {

namespace {
Vec3 X(float deg) { return {deg, 0, 0}; }
Vec3 Y(float deg) { return {0, deg, 0}; }
Vec3 Z(float deg) { return {0, 0, deg}; }

// A loop that swings between two poses: starting at one extreme keeps the flat end tangents of the
// smooth curve where the motion really turns, so the loop has no hitch at its seam.
std::vector<Keyframe> Swing(float period, Vec3 from, Vec3 to) {
  // A period of 1 puts keys at 0, 0.5 and 1, the last equal to the first.
  return {{0.0f, from}, {period * 0.5f, to}, {period, from}};
}

void Gait(AnimationClip& c, const HumanoidParts& p, float period, float swing, float armRatio) {
  // The legs move against each other, and each arm against the leg on its side. With swing 30 and
  // ratio 0.8 the left leg goes from -30 to 30 while the left arm goes from 24 to -24.
  c.Rotation(p.leftLeg, Swing(period, X(-swing), X(swing)))
      .Rotation(p.rightLeg, Swing(period, X(swing), X(-swing)))
      .Rotation(p.leftArm, Swing(period, X(swing * armRatio), X(-swing * armRatio)))
      .Rotation(p.rightArm, Swing(period, X(-swing * armRatio), X(swing * armRatio)));
}
}  // namespace

AnimationClipPtr Idle(const HumanoidParts& p, float period) {
  auto c = AnimationClip::Create("Idle", period, true);
  c->Rotation(p.torso, Swing(period, X(0), X(2)))
      .Rotation(p.head, Swing(period, X(0), X(-3)))
      .Rotation(p.leftArm, Swing(period, Z(-3), Z(-6)))
      .Rotation(p.rightArm, Swing(period, Z(3), Z(6)));
  return c;
}

AnimationClipPtr Walk(const HumanoidParts& p, float period, float swing) {
  auto c = AnimationClip::Create("Walk", period, true);
  Gait(*c, p, period, swing, 0.8f);
  c->Rotation(p.torso, Swing(period, Y(-4), Y(4)));
  return c;
}

AnimationClipPtr Run(const HumanoidParts& p, float period, float swing) {
  auto c = AnimationClip::Create("Run", period, true);
  Gait(*c, p, period, swing, 1.0f);
  // The 12 degrees about X are the same in both poses, a steady lean; only the twist about Y
  // swings.
  c->Rotation(p.torso, Swing(period, Vec3(12, -6, 0), Vec3(12, 6, 0)));
  return c;
}

AnimationClipPtr Shoot(const HumanoidParts& p, float period) {
  auto c = AnimationClip::Create("Shoot", period, true);
  // The kick takes the first 15% of the period and the return the rest. The left arm's two equal
  // keys hold it still.
  c->Rotation(p.rightArm, {{0, X(-90)}, {period * 0.15f, X(-102)}, {period, X(-90)}})
      .Rotation(p.leftArm, {{0, Vec3(-80, 30, 0)}, {period, Vec3(-80, 30, 0)}})
      .Rotation(p.torso, {{0, X(0)}, {period * 0.15f, X(-3)}, {period, X(0)}});
  return c;
}

AnimationClipPtr Reload(const HumanoidParts& p, float length) {
  auto c = AnimationClip::Create("Reload", length, false);
  // Both arms begin and end in the pose Shoot starts from, so blending between the two clips moves
  // them little.
  c->Rotation(p.rightArm, {{0, X(-90)}, {length * 0.3f, X(-35)}, {length * 0.7f, X(-35)}, {length, X(-90)}})
      .Rotation(p.leftArm, {{0, Vec3(-80, 30, 0)},
                            {length * 0.4f, Vec3(-40, 45, 0)},
                            {length * 0.6f, Vec3(-55, 45, 0)},
                            {length, Vec3(-80, 30, 0)}})
      .Rotation(p.head, {{0, X(0)}, {length * 0.3f, X(20)}, {length * 0.7f, X(20)}, {length, X(0)}});
  return c;
}

AnimationClipPtr Die(const HumanoidParts& p, float length) {
  auto c = AnimationClip::Create("Die", length, false);
  // Lying on its back the figure is about a chest's depth thick.
  const float drop = std::max(0.0f, p.hipHeight - 0.15f);
  // The turn onto the back and the drop share the stretch from 15% to 70%, so the body sinks as it
  // tips. A hip height of 0.9 drops by 0.75; below 0.15 the drop is held at zero, so the body is
  // not lifted.
  c->Rotation(p.body, {{0, X(0)}, {length * 0.15f, X(8)}, {length * 0.7f, X(-90)}, {length, X(-88)}})
      .PositionOffset(
          p.body,
          {{0, Vec3(0)}, {length * 0.15f, Vec3(0)}, {length * 0.7f, Vec3(0, -drop, 0)}, {length, Vec3(0, -drop, 0)}})
      .Rotation(p.leftArm, {{0, Z(0)}, {length * 0.5f, Z(-70)}, {length, Z(-60)}})
      .Rotation(p.rightArm, {{0, Z(0)}, {length * 0.5f, Z(70)}, {length, Z(60)}})
      .Rotation(p.head, {{0, X(0)}, {length, X(-25)}});
  return c;
}

AnimationClipPtr Dance(const HumanoidParts& p, float period) {
  auto c = AnimationClip::Create("Dance", period, true);
  // The arms' ranges mirror each other but run out of step: the left is at -160 while the right is
  // at 40. The legs take turns, the left peaking at 25% and the right at 75%.
  c->Rotation(p.leftArm, Swing(period, Z(-160), Z(-40)))
      .Rotation(p.rightArm, Swing(period, Z(40), Z(160)))
      .Rotation(p.torso, Swing(period, Y(-20), Y(20)))
      .Rotation(p.head, Swing(period, Z(10), Z(-10)))
      .Rotation(p.leftLeg, {{0, X(0)}, {period * 0.25f, X(-20)}, {period * 0.5f, X(0)}, {period, X(0)}})
      .Rotation(p.rightLeg, {{0, X(0)}, {period * 0.5f, X(0)}, {period * 0.75f, X(-20)}, {period, X(0)}});
  return c;
}

AnimationClipPtr Throw(const HumanoidParts& p, float length) {
  auto c = AnimationClip::Create("Throw", length, false);
  // Arm and torso wind up until 35% and swing through until 60%. The arm ends at -60 and does not
  // return to its start.
  c->Rotation(p.rightArm, {{0, X(0)}, {length * 0.35f, X(60)}, {length * 0.6f, X(-160)}, {length, X(-60)}})
      .Rotation(p.torso, {{0, Y(0)}, {length * 0.35f, Y(25)}, {length * 0.6f, Y(-25)}, {length, Y(0)}})
      .Rotation(p.leftArm, {{0, X(0)}, {length * 0.35f, X(-40)}, {length, X(0)}});
  return c;
}

AnimationClipPtr Pull(const HumanoidParts& p, float length) {
  auto c = AnimationClip::Create("Pull", length, false);
  // The arms pass their final angle at 70% and settle back from -20 to -30.
  c->Rotation(p.leftArm, {{0, X(-90)}, {length * 0.7f, X(-20)}, {length, X(-30)}})
      .Rotation(p.rightArm, {{0, X(-90)}, {length * 0.7f, X(-20)}, {length, X(-30)}})
      .Rotation(p.torso, {{0, X(0)}, {length * 0.7f, X(-12)}, {length, X(-8)}});
  return c;
}

AnimationClipPtr Chain(const std::string& chainPart, float length, const std::string& name) {
  auto c = AnimationClip::Create(name, length, false);
  // Only Z changes: for a length of 2 the part is fully stretched from 0.8 to 1.4 and then shrinks
  // back.
  c->Scale(chainPart,
           {{0, {1, 1, 0.02f}}, {length * 0.4f, {1, 1, 1}}, {length * 0.7f, {1, 1, 1}}, {length, {1, 1, 0.02f}}},
           Interpolation::Linear);
  return c;
}

AnimatorControllerPtr HumanoidController(const HumanoidParts& parts, const std::string& name) {
  auto c = AnimatorController::Create(name);
  c->AddBool("Walk").AddBool("Run").AddBool("Shoot").AddBool("Reload").AddTrigger("Die");
  // Added first, Idle is the default state.
  c->AddState("Idle", Idle(parts));
  c->AddState("Walk", Walk(parts));
  c->AddState("Run", Run(parts));
  c->AddState("Shoot", Shoot(parts));
  c->AddState("Reload", Reload(parts));
  c->AddState("Death", Die(parts));
  // Tried before the states' own transitions, so it wins when both could fire. Death has no way
  // out of its own, so the figure stays down until something outside the graph moves it.
  c->AddAnyStateTransition("Death").If("Die").Duration(0.1f);
  // Run is listed before Walk, so Idle goes straight to Run when both bools are set.
  c->AddTransition("Idle", "Run").If("Run");
  c->AddTransition("Idle", "Walk").If("Walk");
  c->AddTransition("Walk", "Run").If("Run");
  c->AddTransition("Walk", "Idle").IfNot("Walk");
  c->AddTransition("Run", "Walk").IfNot("Run").If("Walk");
  c->AddTransition("Run", "Idle").IfNot("Run").IfNot("Walk");
  // Added after the movement transitions: from Idle with Walk and Shoot set, the figure enters
  // Walk first and leaves it for Shoot once that blend is over.
  for (const char* from : {"Idle", "Walk", "Run"}) c->AddTransition(from, "Shoot").If("Shoot").Duration(0.05f);
  c->AddTransition("Shoot", "Reload").If("Reload");
  c->AddTransition("Shoot", "Idle").IfNot("Shoot");
  // Both wait for the full clip. The conditional one must come first, because the one to Idle has
  // no condition and would otherwise be taken each time.
  c->AddTransition("Reload", "Shoot").ExitTime(1.0f).If("Shoot");
  c->AddTransition("Reload", "Idle").ExitTime(1.0f);
  return c;
}

}  // namespace mech::clip_library
