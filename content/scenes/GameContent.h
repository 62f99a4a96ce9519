#pragma once
// Everything the game reads from content/data before the first scene is built: the roster and
// unit templates, the enemy formations and the hand-made levels. Loaded once per program run and
// shared read-only by every scene build.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/merge/MergeContent.h"
#include "content/screens/RewardTables.h"
#include "merge/EnemyDataSO.h"
#include "platform/engine/Template.h"

namespace content {

struct GameContent {
    MergeAssets merge;
    EnemyDataSO::List formations;
    std::vector<platform::Template> firstLevels;
    RewardTables rewards;
};

// The data directory the program was built with (content/data of the source tree), unless the
// QT_CONTENT_DIR environment variable points elsewhere.
std::filesystem::path DefaultContentDir();

// Reads and checks every content file; nullptr with `error` naming the file and entry when one is bad.
std::shared_ptr<const GameContent> LoadGameContent(const std::filesystem::path& dataDir, std::string& error);

}  // namespace content
