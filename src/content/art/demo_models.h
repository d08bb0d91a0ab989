#pragma once
// Models that prove the art kit: a robot with named joints the clips turn, a car with wheel
// hubs, a building, a tree and a street lamp. Each is a Prefab; the robot and the car take their
// colours from a skin list so that a shop choice recolours them in one call.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/prefab.h"
#include "platform/render/material.h"

namespace mech::content::art {

// Robot joint names (children of the root, found with Transform::FindDeep).
inline constexpr const char* kRobotJoints[] = {"Hips",         "Spine",        "Neck",          "Head",
                                               "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "RightLowerArm",
                                               "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};

// Skin slots: 0 main plates, 1 frame, 2 trim.
Prefab RobotPrefab(std::vector<MaterialPtr> skin = {});
// Skin slots: 0 paint. Wheels: "WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight".
Prefab CarPrefab(MaterialPtr paint = nullptr);
// A block with its base on the ground.
Prefab BuildingPrefab(const Vec3& size, MaterialPtr facade = nullptr);
Prefab TreePrefab(float height = 4.0f);
Prefab StreetLampPrefab();

}  // namespace mech::content::art
