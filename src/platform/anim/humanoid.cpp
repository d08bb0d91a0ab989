/*
 * Supplies the fallback part names for a humanoid bone from a table built on the first call.
 */
#include "platform/anim/humanoid.h"

#include <array>

namespace mech {

const std::vector<std::string>& DefaultPartNames(HumanBodyBones bone) {
  using B = HumanBodyBones;
  static const auto table = [] {
    std::array<std::vector<std::string>, static_cast<size_t>(B::LastBone) + 1> t;
    auto set = [&](B b, std::vector<std::string> names) {
      // The bone's own enum name goes first, so Hips yields "Hips", "Pelvis", "Hip".
      names.insert(names.begin(), EnumName(b));
      t[static_cast<size_t>(b)] = std::move(names);
    };
    set(B::Hips, {"Pelvis", "Hip"});
    set(B::Spine, {"Torso", "Body", "Chest"});
    set(B::Chest, {"Torso", "Spine"});
    set(B::UpperChest, {"Chest", "Torso"});
    set(B::Neck, {"Head"});
    set(B::Head, {});
    // Names run from specific to general: LeftLowerLeg tries "LeftLowerLeg", "LeftShin", then
    // "LeftLeg".
    for (const char* side : {"Left", "Right"}) {
      std::string s = side;
      bool left = s == "Left";
      set(left ? B::LeftUpperLeg : B::RightUpperLeg, {s + "Leg", s + "Thigh"});
      set(left ? B::LeftLowerLeg : B::RightLowerLeg, {s + "Shin", s + "Leg"});
      set(left ? B::LeftFoot : B::RightFoot, {s + "Leg"});
      set(left ? B::LeftShoulder : B::RightShoulder, {s + "Arm"});
      set(left ? B::LeftUpperArm : B::RightUpperArm, {s + "Arm"});
      set(left ? B::LeftLowerArm : B::RightLowerArm, {s + "Forearm", s + "Arm"});
      set(left ? B::LeftHand : B::RightHand, {s + "Arm"});
    }
    return t;
  }();
  static const std::vector<std::string> none;
  auto i = static_cast<size_t>(bone);
  // Values outside the table get the empty list, and so does LastBone, whose slot is never filled.
  // The returned reference stays valid because both lists are static.
  return i < table.size() ? table[i] : none;
}

}  // namespace mech
