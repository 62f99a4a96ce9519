#pragma once
// Files the tests read back and the folder where window tests leave their pictures.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

// The whole file, or empty when it can't be read.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// $QT_SCREENSHOT_DIR, or a folder under the temp dir; made if missing.
inline std::filesystem::path ScreenshotDir() {
    const char* dir = std::getenv("QT_SCREENSHOT_DIR");
    std::filesystem::path p = dir && *dir ? std::filesystem::path(dir)
                                          : std::filesystem::temp_directory_path() / "quarrytide-window-test";
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace test_support
