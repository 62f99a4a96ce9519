#pragma once
// The cross-promotion feed: an XML file from outside, read into the games it promotes. Only the
// standard library and the XML reader, so its fuzz target builds alone.
#include <string>
#include <vector>

struct MoreGamesEntry {
    std::string link, icon, name;
};

// The error for well-formed XML that is not a feed (an error page, another root).
inline constexpr const char* kNoGamesInFeed = "the feed holds no /moregames/app entries";

// Parses the feed: the `app` elements of the root `moregames`, without those whose link contains
// `idGame`. False when the text is not that XML (error says why); entries without link, icon or
// name, or with a link or icon that is not a plain web (or market) address, are left out and told
// in `skipped`.
bool ParseMoreGamesFeed(const std::string& xml, const std::string& idGame, std::vector<MoreGamesEntry>& out,
                        std::vector<std::string>& skipped, std::string& error);
