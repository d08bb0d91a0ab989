#pragma once
// The game's colours. Shared materials: renderers that need a private variation ask their
// renderer for materials(), which copies.
#include "platform/render/material.h"

namespace mech::content {
// An opaque colour from 0-255 channels, the way the art is picked.
constexpr Vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace mech::content

namespace mech::content::art::palette {

const MaterialPtr& Steel();
const MaterialPtr& DarkMetal();
const MaterialPtr& RobotRed();
const MaterialPtr& RobotBlue();
const MaterialPtr& RobotYellow();
const MaterialPtr& RobotGreen();
const MaterialPtr& Glow();  // cyan eyes and visors
const MaterialPtr& Headlight();
const MaterialPtr& Taillight();
const MaterialPtr& Glass();
const MaterialPtr& Tyre();
const MaterialPtr& CarPaint();
const MaterialPtr& PoliceBlue();
const MaterialPtr& ArmyGreen();
const MaterialPtr& Camo();
const MaterialPtr& Skin();
const MaterialPtr& Cloth();
const MaterialPtr& Fur();
const MaterialPtr& Asphalt();
const MaterialPtr& RoadLine();
const MaterialPtr& Sidewalk();
const MaterialPtr& Grass();
const MaterialPtr& Concrete();
const MaterialPtr& BrickBuilding();
const MaterialPtr& GlassTower();
const MaterialPtr& Roof();
const MaterialPtr& Leaves();
const MaterialPtr& Wood();

// A fresh material with a colour of its own.
MaterialPtr Solid(const std::string& name, const Vec4& color);

}  // namespace mech::content::art::palette
