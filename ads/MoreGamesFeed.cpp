/*
 * Turns the feed's XML into a list of promoted games. A document that cannot be parsed or has no
 * app entries fails as a whole; a bad entry costs only itself and is explained in skipped. Results
 * are appended to out, which is not cleared first.
 */
#include "ads/MoreGamesFeed.h"

#include <pugixml.hpp>

#include "platform/sdk/UrlOpener.h"

namespace {

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

bool ParseMoreGamesFeed(const std::string& xml, const std::string& idGame, std::vector<MoreGamesEntry>& out,
                        std::vector<std::string>& skipped, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("the feed is not XML: ") + parsed.description() + " at byte " +
                std::to_string(parsed.offset);
        return false;
    }
    pugi::xpath_node_set apps = doc.select_nodes("/moregames/app");
    // This tells a wrong document from a feed whose entries were all left out: the latter still
    // returns true.
    if (apps.empty()) {
        error = kNoGamesInFeed;
        return false;
    }
    int index = 0;
    for (const pugi::xpath_node& node : apps) {
        // Counted before any entry is dropped, so the number in a message is the entry's place in
        // the feed, from 1.
        ++index;
        const pugi::xml_node app = node.node();
        MoreGamesEntry e{Trim(app.child("link").text().get()), Trim(app.child("icon").text().get()),
                         Trim(app.child("name").text().get())};
        // An empty idGame is found in every string and would drop the whole feed, hence the first
        // test.
        if (!idGame.empty() && e.link.find(idGame) != std::string::npos) continue;
        std::string why;
        // Only the first failing test is reported. A market link is fine to open but is no
        // picture, so the icon test refuses it separately.
        if (e.link.empty() || e.icon.empty() || e.name.empty())
            why = "needs a link, an icon and a name";
        else if (!platform::sdk::IsOpenableUrl(e.link))
            why = "its link is not an http, https or market link";
        else if (e.icon.rfind("market://", 0) == 0 || !platform::sdk::IsOpenableUrl(e.icon))
            why = "its icon is not an http or https address";
        if (!why.empty()) {
            skipped.push_back("feed entry " + std::to_string(index) + " skipped: " + why);
            continue;
        }
        out.push_back(std::move(e));
    }
    error.clear();
    return true;
}
