#pragma once
// The game's rule for enemy aircraft flown by the flight kit's pilot: they always go after the
// form being played.
namespace mech {
class Engine;
}

namespace mech::enemy_aircraft {

// Installs the rule in `engine`; idempotent. The gameplay scene calls it when it is built.
void Install(Engine& engine);

}  // namespace mech::enemy_aircraft
