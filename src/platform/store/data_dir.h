#pragma once
// Where the stored settings live on this machine.
#include <filesystem>
#include <optional>
#include <string>

namespace mech {

// The folder for the stored settings, in order of precedence: the --data-dir flag, then
// $MECHSHIFT_DATA_DIR, then $XDG_DATA_HOME/mechshift, then ~/.local/share/mechshift.
// Empty values count as unset, and a relative XDG_DATA_HOME is ignored as the XDG rules ask.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag);

}  // namespace mech
