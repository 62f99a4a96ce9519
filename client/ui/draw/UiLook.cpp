/*
 * Finds the UI content folder and loads theme, art and fonts from it; the theme goes first because
 * the art needs its palette, and a file that fails does not stop the next.
 */
#include "client/ui/draw/UiLook.h"

#include <cstdlib>

#include "platform/log/Debug.h"

namespace clientui {

std::filesystem::path DefaultUiContentDir() {
    if (const char* dir = std::getenv("QT_UI_CONTENT_DIR"); dir && *dir) return dir;
    return QT_UI_CONTENT_DIR;
}

void UiLook::Load(const std::filesystem::path& dir) {
    problems.clear();
    std::string error;
    if (!theme.Load(dir / "theme.json", problems, error)) problems.push_back(error);
    if (!art.Load(dir / "art.json", theme.palette, problems, error)) problems.push_back(error);
    if (!text.Load(dir / "fonts.json", error)) problems.push_back(error);
    for (const std::string& p : problems) platform::Debug::LogError(p);
}

}  // namespace clientui
