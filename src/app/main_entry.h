#pragma once

namespace mech::app {

int MainEntry(int argc, char** argv);

}  // namespace mech::app
