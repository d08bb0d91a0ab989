#pragma once
// The gameplay city: a 320 x 320 map of streets, blocks, 60+ buildings with rooftops to stand
// on, parks, a central plaza and street furniture, with its colliders (ground on the Ground
// layer, everything standing on the Buildings layer), navigation sources (ground and roofs
// walkable, roofs separate islands unless a ramp leads up), the sun and sky, spawn points and a
// level-fail trigger under the map. The same seed always gives the same city.
#include "content/city/city_layout.h"
#include "platform/render/render_settings.h"

namespace mech {
class Engine;
}

namespace mech::content {

// Builds the city into the engine's scene under one "City" object and returns what the game
// needs to know about it. Does not bake navigation: the scene bakes once everything is placed.
CityLayout BuildCity(Engine& engine, const CityOptions& options = {});

// Sun, sky fill light, ambient, fog and sky colours of the city (BuildCity calls it unless told
// not to). Returns the sun.
GameObject& SetUpCityLighting(Engine& engine, Transform* parent = nullptr);
// What SetUpCityLighting lights the city with, for a renderer to build its programs for before
// a level exists: the sun and the sky fill, and linear fog.
inline constexpr int kCityDirectionalLights = 2;
inline constexpr FogMode kCityFog = FogMode::Linear;

}  // namespace mech::content
