/*
 * Checks cross-promotion from feed text to popup. The parser is tested on literal documents, the
 * loader against a loopback HTTP server that serves the feed and its icons, and the popup rules in
 * a plain world without a server. In the server tests `feed` has to be set before the games
 * component is created, since the handler answers with whatever it holds when the request arrives.
 * Link, name and icon lists are expected to stay parallel, so one index names the same game in
 * each.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>
#include <thread>

#include "ads/SX_Interface.h"
#include "ads/SX_PushMoreGames.h"
#include "ads/ShowPush.h"
#include "core/VariableSystem.h"
#include "platform/sdk/Sdks.h"
#include "platform/settings/Settings.h"
#include "platform/ui/SpriteStore.h"
#include "platform/ui/Ui.h"
#include "screens/ShowRate.h"
#include "screens/UiManager.h"
#include "telemetry/RemoteConfigManager.h"
#include "tests/telemetry/telemetry_client_support.h"

using namespace platform;

namespace {

// Wraps entries in the root element the parser requires.
std::string Feed(const std::string& apps) {
    return "<?xml version=\"1.0\"?><moregames>" + apps + "</moregames>";
}
// The values are inserted without escaping, so they must already be valid as XML text.
std::string App(const std::string& link, const std::string& icon, const std::string& name) {
    return "<app><link>" + link + "</link><icon>" + icon + "</icon><name>" + name + "</name></app>";
}
// A 2 x 2 picture in the plain PPM format, which the picture decoder reads.
const std::string kPicture = std::string("P6\n2 2\n255\n") + std::string(12, '\x7f');

// Separates two kinds of failure: a bad entry is skipped while its neighbours are kept, but a
// document that is not XML or has no feed root is refused as a whole.
TEST(MoreGamesFeed, GoodEntriesAreKeptAndBadOnesSkipped) {
    const std::string good =
        App("https://store.example/app?id=com.maker.one", "https://cdn.example/one.png", "One");
    struct Case {
        std::string xml;
        bool parses;
        // The game's own entry appears in neither number: with one good entry beside it the result
        // is 1 kept and 0 skipped.
        size_t kept, skipped;
    };
    // A market: address is accepted as a link but not as an icon, which has to be fetched over the
    // web. An entry with an empty or absent icon is skipped as well.
    const Case cases[] = {
        {Feed(good), true, 1, 0},
        {Feed(good + App("market://details?id=com.maker.two", "https://cdn.example/two.png", "Two")), true, 2,
         0},
        // The game's own entry is left out without a word.
        {Feed(good +
              App("https://store.example/app?id=com.quarrytide.game", "https://cdn.example/q.png", "Q")),
         true, 1, 0},
        {Feed(good + App("javascript:alert(1)", "https://cdn.example/x.png", "X")), true, 1, 1},
        {Feed(App("file:///etc/passwd", "https://cdn.example/x.png", "X") + good), true, 1, 1},
        {Feed(good + App("intent://scan#Intent;end", "https://cdn.example/x.png", "X")), true, 1, 1},
        {Feed(good + App("https://store.example/app?id=x", "", "No icon")), true, 1, 1},
        {Feed(good + App("https://store.example/app?id=y", "file:///icon.png", "Local icon")), true, 1, 1},
        {Feed(good + "<app><link>https://store.example/app?id=z</link></app>"), true, 1, 1},
        // A link or icon with a blank or a quote in it could be read as more than one address.
        {Feed(good + App("https://store.example/app?id=a b", "https://cdn.example/a.png", "A")), true, 1, 1},
        {Feed(good + App("https://store.example/app?id=b", "https://cdn.example/b\".png", "B")), true, 1, 1},
        {Feed(good + App("https://store.example/app?id=c", "market://details?id=c", "C")), true, 1, 1},
        {"<moregames><app><link>https://", false, 0, 0},
        {"{\"not\": \"xml\"}", false, 0, 0},
        {"<other><app/></other>", false, 0, 0},
        {"<html><body>Service unavailable</body></html>", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Fresh lists and error text for each row, so the sizes belong to that document alone.
        std::vector<MoreGamesEntry> kept;
        std::vector<std::string> skipped;
        std::string error;
        EXPECT_EQ(ParseMoreGamesFeed(c.xml, "com.quarrytide.game", kept, skipped, error), c.parses) << c.xml;
        EXPECT_EQ(kept.size(), c.kept) << c.xml;
        EXPECT_EQ(skipped.size(), c.skipped) << c.xml;
        // A refused feed says why: a parse error with its place, or that it is not a feed.
        if (!c.parses) {
            EXPECT_TRUE(error.find("not XML") != std::string::npos || error == kNoGamesInFeed) << error;
        }
    }
}

// The feed and its icons from a loopback HTTP server.
class CrossPromotionTest : public ::testing::Test {
  protected:
    // Binding before the thread starts makes the port known in time for the host setting, which
    // the component reads to find the feed. The sprite store is shared by the process and is
    // emptied so that icons cached by another test can't satisfy a lookup.
    void SetUp() override {
        server.Get("/more_game/files/android.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(feed, "application/xml");
        });
        server.Get(R"(/icons/(\w+)\.ppm)", [](const httplib::Request& req, httplib::Response& res) {
            // Answers successfully but with text that is no picture, so the failure shows up in
            // decoding and not in the download.
            if (req.matches[1] == "broken")
                res.set_content("<html>not a picture</html>", "text/html");
            else
                res.set_content(kPicture, "image/x-portable-pixmap");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        host = "http://127.0.0.1:" + std::to_string(port);
        Settings::Shared().Set(SX_PushMoreGames::kHostSetting, host);
        SpriteStore::Shared().Clear();
    }
    void TearDown() override {
        // The order matters: listen_after_bind() returns only once the server is stopped, so
        // joining first would wait forever.
        server.stop();
        thread.join();
        Settings::Shared().Unset(SX_PushMoreGames::kHostSetting);
    }
    SX_PushMoreGames* MakeGames() { return GameObject::Create("Services")->AddComponent<SX_PushMoreGames>(); }

    telemetry_test::TelemetryWorld net{nullptr};
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string host;
    std::string feed;
};

// Three entries go in and two come out, because the javascript: link is skipped. "One" therefore
// has index 0 and "Two", whose icon can't be decoded, index 1.
TEST_F(CrossPromotionTest, TheFeedLoadsAndIconsRotateOnlyForRealPictures) {
    feed = Feed(App("https://store.example/app?id=com.maker.one", host + "/icons/one.ppm", "One") +
                App("javascript:alert(1)", host + "/icons/x.ppm", "Bad") +
                App("https://store.example/app?id=com.maker.two", host + "/icons/broken.ppm", "Two"));
    SX_PushMoreGames* games = MakeGames();
    ASSERT_TRUE(net.StepUntil([&] { return games->linkApp.size() == 2; }));
    EXPECT_EQ(games->lstNamegames, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(games->iconList.size(), 2u);

    GameObject* iconObject = Ui::CreateObject("imgMoregames");
    auto* icon = iconObject->AddComponent<Image>();
    // A placeholder name, so a change made by the rotation can be recognised.
    icon->sprite = "moregames";
    games->RandomIconMoregame(icon);
    // Several draws: the one good picture lands in the image and is cached; the broken one never.
    ASSERT_TRUE(net.StepUntil([&] { return games->count >= 6; }, 60));
    net.Settle();
    EXPECT_TRUE(icon->sprite == "moregames" || icon->sprite == "more-games-icon-0") << icon->sprite;
    // A failed icon leaves its slot empty instead of removing it, which keeps the indexes aligned
    // with the links.
    EXPECT_EQ(games->iconList[1], "");
    // The number in the sprite name is the entry's index. The assertion stops the test before the
    // pointer is used on the next line.
    ASSERT_NE(SpriteStore::Shared().Find("more-games-icon-0"), nullptr);
    EXPECT_EQ(SpriteStore::Shared().Find("more-games-icon-0")->width, 2);
    games->OnClickMoreGame();
    // Only the common start of the address is compared, since the draw may have picked either
    // game.
    EXPECT_EQ(games->urlMoregames.rfind("https://store.example/app?id=com.maker.", 0), 0u);
}

// The four answers are an empty body, plain text, a feed cut off in the middle, and 3 MiB
// (3,145,728 bytes) of text that is not XML. None may leave an entry behind.
TEST_F(CrossPromotionTest, AMissingOrBrokenFeedLeavesTheListsEmpty) {
    for (const std::string& answer : {std::string(), std::string("Page not found"),
                                      std::string("<moregames><app>"), std::string(3 * 1024 * 1024, 'x')}) {
        feed = answer;
        SX_PushMoreGames* games = MakeGames();
        net.Settle();
        EXPECT_TRUE(games->linkApp.empty()) << answer.substr(0, 20);
        EXPECT_TRUE(games->iconList.empty());
        // The component is removed and a frame run before `feed` changes, so the next round starts
        // with a single new loader.
        Destroy(&games->gameObject());
        net.world.Step(0.02);
    }
}

// Walks one sequence of victories in which each part builds on the counter and flags left by the
// part before, so the steps can't be reordered.
TEST(ShowPushRules, TheFeaturedGameComesOnItsLevelAndOncePerGame) {
    World world;
    PlayerPrefs::Close();
    ZRNetWork::RemoteConfigManager::Forget();
    auto* services = GameObject::Create("Services");
    SX_Interface* facade = services->AddComponent<SX_Interface>();
    SX_PushMoreGames* games = services->AddComponent<SX_PushMoreGames>();
    auto* ui = GameObject::Create("Ui")->AddComponent<UiManager>();
    GameObject* popupObject = GameObject::Create("PopupPushGame");
    popupObject->SetActive(false);
    ui->Popup_pushgame = popupObject->AddComponent<PopUpBase>();
    GameObject* rateObject = GameObject::Create("Popup_RateUs");
    ui->Popup_rate = rateObject->AddComponent<PopUpBase>();
    auto* rate = GameObject::Create("ShowRate")->AddComponent<ShowRate>();
    rate->PopupRateStar = rateObject;
    auto* push = GameObject::Create("ShowPush")->AddComponent<ShowPush>();
    world.Step(0.02);
    facade->levelStartShowPush = 15;
    facade->indexShowPush = 20;

    // A link without "?id=": there is no featured game to offer.
    games->isPush = true;
    // The level is right and pushing is enabled, so the empty package alone holds the popup back.
    games->linkPush = "https://store.example/app";
    games->packagePush.clear();
    VariableSystem::currentLevel(15);
    push->ShowPushs();
    EXPECT_FALSE(popupObject->activeSelf());

    // A real one on level 15: the rating prompt gives way.
    games->linkPush = "https://store.example/app?id=com.maker.one";
    games->packagePush = "com.maker.one";
    // With the prompt up on the start level, the popup wins: it opens, the prompt is closed, and
    // _isShowFirst records that the first showing has happened.
    rateObject->SetActive(true);
    push->ShowPushs();
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_FALSE(rateObject->activeSelf());
    EXPECT_TRUE(VariableSystem::_isShowFirst());
    popupObject->SetActive(false);

    // Then every twentieth victory; one with the rating prompt up counts but shows nothing.
    for (int victory = 1; victory <= 19; ++victory) {
        rateObject->SetActive(victory == 19);
        push->ShowPushs();
        EXPECT_FALSE(popupObject->activeSelf()) << victory;
    }
    // The count reaches twenty here, but the prompt blocks the popup and the counter is not
    // started over. The next call without the prompt therefore shows it at once and sets the
    // counter to 0.
    rateObject->SetActive(true);
    push->ShowPushs();  // the twentieth, with the prompt up
    EXPECT_FALSE(popupObject->activeSelf());
    rateObject->SetActive(false);
    push->ShowPushs();
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(VariableSystem::CountMatchShowPushs(), 0);

    // Once downloaded, that game never comes again.
    games->OnDownloadedGame();
    EXPECT_TRUE(games->CheckDownloadedGame());
    // Far above twenty, so the download record is the only thing left to keep the popup closed.
    VariableSystem::CountMatchShowPushs(100);
    popupObject->SetActive(false);
    push->ShowPushs();
    EXPECT_FALSE(popupObject->activeSelf());
    PlayerPrefs::Close();
}

}  // namespace
