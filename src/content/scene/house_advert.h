#pragma once
// The house adverts the simulated advert network shows: the game's own skins, in their colours.
namespace mech {
class Engine;
}

namespace mech::content {

// Gives the engine's advert network the game's house adverts (one creative per show, in turn).
void InstallHouseAdverts(Engine& engine);

}  // namespace mech::content
