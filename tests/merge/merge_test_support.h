#pragma once
// Shared by the merge tests: the shipped merge assets, loaded once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/merge/MergeContent.h"

namespace merge_test {

inline const std::filesystem::path kDataDir = QT_CONTENT_DIR;

inline const content::MergeAssets& Assets() {
    static const content::MergeAssets assets = [] {
        std::string error;
        auto loaded = content::LoadMergeAssets(kDataDir, error);
        EXPECT_TRUE(loaded) << error;
        return loaded ? *loaded : content::MergeAssets{};
    }();
    return assets;
}

}  // namespace merge_test
