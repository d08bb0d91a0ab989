#pragma once
// The advert network of this run: its settings from the command line, the game's house adverts
// and the deployment's identifiers file.
#include "app/options.h"

namespace mech {
class Engine;
}

namespace mech::app {

void SetUpAdverts(Engine& engine, const AppOptions& options);

}  // namespace mech::app
