/*
 * Chooses the data directory and loads the content from it in sequence, giving up at the first
 * part that fails, so a caller gets either complete content or null.
 */
#include "content/scenes/GameContent.h"

#include <cstdlib>

#include "content/screens/ScreenTranslations.h"
#include "content/track/TrackTemplates.h"

namespace content {

std::filesystem::path DefaultContentDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("QT_CONTENT_DIR"); env && *env) return env;
    return QT_CONTENT_DIR;
}

std::shared_ptr<const GameContent> LoadGameContent(const std::filesystem::path& dataDir, std::string& error) {
    auto content = std::make_shared<GameContent>();
    auto merge = LoadMergeAssets(dataDir, error);
    if (!merge) return nullptr;
    content->merge = std::move(*merge);
    // Formations are read against the merge assets, so those must already be in place.
    auto formations = LoadEnemyFormations(dataDir, content->merge, error);
    if (!formations) return nullptr;
    content->formations = std::move(*formations);
    content->firstLevels = FirstLevelTemplates(dataDir, error);
    // An empty list is the sign of failure here.
    if (content->firstLevels.empty()) return nullptr;
    if (!LoadScreenTranslations(dataDir, error)) return nullptr;
    auto rewards = LoadRewardTables(dataDir, error);
    if (!rewards) return nullptr;
    content->rewards = std::move(*rewards);
    return content;
}

}  // namespace content
