#pragma once
// Where a data file the game ships (data/NAME) is found: the path in the environment variable if
// set, else beside the binary, one folder up (a build folder), in the installed share folder
// (<prefix>/share/mechshift/data), or in the source tree.
#include <string>

namespace mech {

std::string ShippedDataFile(const char* environmentVariable, const std::string& fileName);

}  // namespace mech
