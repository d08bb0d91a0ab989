#pragma once
// Humanoid bones and how they map to the named parts of a model. Procedural models name their
// parts freely; the map says which part plays which bone, and the usual part names of our
// models ("Torso", "LeftArm", ...) are understood without one.
#include <map>
#include <string>
#include <vector>

#include "platform/core/binding.h"

namespace mech {

enum class HumanBodyBones {
  Hips,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftShoulder,
  RightShoulder,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LastBone,
};

using HumanoidMap = std::map<HumanBodyBones, std::string>;

// Part names tried for a bone, in order, after the model's own map.
const std::vector<std::string>& DefaultPartNames(HumanBodyBones bone);

}  // namespace mech

MECH_ENUM_NAMES(mech::HumanBodyBones, "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
                "LeftFoot", "RightFoot", "Spine", "Chest", "UpperChest", "Neck", "Head", "LeftShoulder",
                "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
                "RightHand", "LastBone")
