#pragma once
// Where the game keeps its files (the preference store, a settings file).
#include <filesystem>

namespace platform {

// First that is set and non-empty: $QT_DATA_DIR; $XDG_DATA_HOME/quarrytide (only when absolute,
// as XDG base directories require); $HOME/.local/share/quarrytide; the home directory from the
// user database; else ./quarrytide-data. Reads the environment on every call; creates nothing.
std::filesystem::path DefaultDataDir();

}  // namespace platform
