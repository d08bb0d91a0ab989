#pragma once
// The game's physics and camera layers. Layers 0-7 follow the usual built-in meaning (0 Default,
// 2 Ignore Raycast, 5 UI); the game's own start at 8. Collision filters, raycast masks and camera
// culling masks are all built from these numbers, so they never change once content uses them.
namespace mech::content::layers {

inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr int kGround = 8;     // the ground plane, streets and the perimeter wall
inline constexpr int kBuildings = 9;  // buildings, ramps, rooftop boxes and street props
inline constexpr int kPlayer = 10;
inline constexpr int kEnemy = 11;
inline constexpr int kPickup = 12;
inline constexpr int kTraffic = 13;
inline constexpr int kProjectile = 14;
inline constexpr int kSpawnPoint = 15;  // the small trigger spheres that mark spawn points
inline constexpr int kCivilian = 16;
inline constexpr int kMenuStage = 17;  // the robot selection turntable, seen by its own camera only

// Names every layer above for LayerMask::NameToLayer / GetMask({"Enemy", ...}). Safe to call
// more than once.
void RegisterLayerNames();

}  // namespace mech::content::layers
