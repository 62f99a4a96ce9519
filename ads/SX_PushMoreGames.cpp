/*
 * Fetches a feed of promoted games, rotates their icons in an image, and keeps the featured game
 * from the remote configuration along with its tapped-already flag. The feed fills linkApp,
 * linkIcon and lstNamegames side by side, so one index stands for one game in all of them and in
 * iconList. Each turn of the rotation draws an index, remembers its link for the next tap and
 * shows its icon from the sprite store or the network. Featured-game fields come from the
 * configuration at start and again on each network callback. Answers may arrive after the
 * component or image is gone, so callbacks hold Refs and test them first.
 */
#include "ads/SX_PushMoreGames.h"

#include "core/SharedInstance.h"
#include "platform/device/Device.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/random/Random.h"
#include "platform/sdk/Sdks.h"
#include "platform/sdk/UrlOpener.h"
#include "platform/settings/Settings.h"
#include "platform/ui/SpriteStore.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfigManager.h"

using platform::Debug;

namespace {

constexpr const char* kIdMark = "?id=";

// `what` must not be empty: find would keep matching at 0, erase would remove nothing, and the
// loop would not end.
void EraseAll(std::string& s, const std::string& what) {
    for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
}

}  // namespace

void SX_PushMoreGames::Awake() {
    // When RegisterFirst answers false no subscription is made and remoteSubscription_ stays 0,
    // which OnDestroy reads as nothing to undo.
    if (!SharedInstance::RegisterFirst(current, this)) return;
    remoteSubscription_ = ZRNetWork::NetManager::OnCallback.Subscribe([this] { HandleRemoteUpdate(); });
}

void SX_PushMoreGames::Start() {
    LoadDataMoreGames();
    // Picks up configuration that is already in place; the callback from Awake covers what arrives
    // later.
    HandleRemoteUpdate();
}

void SX_PushMoreGames::OnDestroy() {
    if (remoteSubscription_) ZRNetWork::NetManager::OnCallback.Unsubscribe(remoteSubscription_);
    remoteSubscription_ = 0;
}

void SX_PushMoreGames::LoadDataMoreGames() {
    // Set before the request goes out because TakeFeed hands it to the parser.
    IdGame = platform::Device::ApplicationIdentifier();
    const std::string host = platform::Settings::Shared().Get(kHostSetting);
    auto http = platform::HttpClient::Shared();
    if (host.empty() || !http) {
        Debug::Log("don't load!");
        return;
    }
    platform::Ref<SX_PushMoreGames> self(this);
    platform::HttpRequest request;
    request.url = host + kFeedPath;
    http->Start(std::move(request), [self](const platform::HttpResult& r) {
        SX_PushMoreGames* games = self.Get();
        if (!games) return;
        if (r.isNetworkError || r.isHttpError) {
            Debug::Log("don't load! (" + r.error + ")");
            return;
        }
        games->TakeFeed(r.text);
    });
}

void SX_PushMoreGames::TakeFeed(const std::string& text) {
    if (text.empty() || text == "Page not found") {
        Debug::Log("don't load!");
        return;
    }
    // Parsing fills locals only, so a feed that fails part-way leaves the lists as they were.
    std::vector<MoreGamesEntry> entries;
    std::vector<std::string> skipped;
    std::string error;
    const bool ok = ParseMoreGamesFeed(text, IdGame, entries, skipped, error);
    for (const std::string& s : skipped) Debug::LogError(s);
    if (!ok) {
        if (error == kNoGamesInFeed) Debug::Log(" something else!");
        Debug::LogError("cross-promotion feed ignored: " + error);
        return;
    }
    // The three pushes belong together: skipping one would shift every later index against the
    // other lists.
    for (MoreGamesEntry& e : entries) {
        linkApp.push_back(std::move(e.link));
        linkIcon.push_back(std::move(e.icon));
        lstNamegames.push_back(std::move(e.name));
    }
    // One empty slot per link. createIcon reads the empty name as "not loaded" and fills the slot
    // when the picture has been stored.
    if (!linkApp.empty()) iconList.assign(linkApp.size(), "");
}

void SX_PushMoreGames::HandleRemoteUpdate() {
    const ZRNetWork::DataRemote& d = ZRNetWork::RemoteConfigManager::Config().data;
    linkPush = d.Push_Adr_linkGame;
    isPush = d.Push_Adr_isOpenShow;
    // The tail still carries the mark, which EraseAll removes below: "details?id=com.foo" gives
    // "?id=com.foo", then "com.foo".
    if (auto at = linkPush.find(kIdMark); at != std::string::npos) packagePush = linkPush.substr(at);
    linkIconPush = d.Push_Adr_linkIcon;
    nameGame = d.Push_Adr_nameGame;
    EraseAll(packagePush, kIdMark);
    EraseAll(packagePush, "/id");
}

void SX_PushMoreGames::RandomIconMoregame(platform::Image* img) {
    // Stops the running rotation first, so two coroutines never change icons and urlMoregames in
    // turn.
    if (rotating_) StopCoroutine(rotation_);
    rotating_ = true;
    rotation_ = StartCoroutine(Rotate(platform::Ref<platform::Image>(img)));
}

platform::Coroutine SX_PushMoreGames::Rotate(platform::Ref<platform::Image> img) {
    co_await platform::WaitForSeconds{kFirstIconDelay};
    count = 0;
    // The Ref turns false once the image is destroyed, which ends the loop. Only this exit clears
    // rotating_; a rotation that is stopped from outside is followed at once by a new one.
    while (img) {
        GeneralIcon(img);
        ++count;
        co_await platform::WaitForSeconds{kIconSeconds};
    }
    rotating_ = false;
}

void SX_PushMoreGames::GeneralIcon(platform::Ref<platform::Image> img) {
    _numb = 0;
    const int n = static_cast<int>(linkApp.size());
    if (n == 0) return;
    // The draw indexes linkApp without a further check, so it has to stay within 0 to n - 1.
    _numb = platform::Random::Range(0, n);
    if (linkApp[static_cast<size_t>(_numb)].empty()) return;
    urlMoregames = linkApp[static_cast<size_t>(_numb)];
    if (linkIcon.empty() || static_cast<size_t>(_numb) >= linkIcon.size()) return;
    if (!linkIcon[static_cast<size_t>(_numb)].empty()) {
        urlIconMoreGames = linkIcon[static_cast<size_t>(_numb)];
        createIcon(img, _numb);
    }
}

void SX_PushMoreGames::createIcon(platform::Ref<platform::Image> img, int i) {
    const auto slot = static_cast<size_t>(i);
    // A filled slot means the sprite is already in the store, so the game's next turn needs no
    // download. After a failed download the slot stays empty and the next draw of this index asks
    // again.
    if (slot < iconList.size() && !iconList[slot].empty()) {
        if (img) img->sprite = iconList[slot];
        return;
    }
    const std::string name = "more-games-icon-" + std::to_string(i);
    platform::Ref<SX_PushMoreGames> self(this);
    // The slot and name are captured by value because _numb and urlIconMoreGames may belong to
    // another game by the time the answer comes.
    LoadPicture(urlIconMoreGames, name, img, [self, slot, name] {
        if (self && slot < self->iconList.size()) self->iconList[slot] = name;
    });
}

void SX_PushMoreGames::LoadPicture(const std::string& url, const std::string& spriteName,
                                   platform::Ref<platform::Image> img, std::function<void()> stored) {
    auto http = platform::HttpClient::Shared();
    if (!http) return;
    platform::HttpRequest request;
    request.url = url;
    http->Start(std::move(request), [img, spriteName, stored](const platform::HttpResult& r) {
        if (r.isNetworkError || r.isHttpError) return;
        std::string error;
        // Must succeed before `stored` runs, otherwise iconList would name a sprite that was never
        // added.
        if (!platform::SpriteStore::Shared().AddEncoded(spriteName, r.text, error)) {
            Debug::Log("icon " + r.url + " ignored: " + error);
            return;
        }
        if (stored) stored();
        if (img) img->sprite = spriteName;
    });
}

void SX_PushMoreGames::OnClickMoreGame() {
    // The link is empty until the first draw, so an early tap does nothing.
    if (!urlMoregames.empty()) platform::sdk::Sdks::Urls().OpenURL(urlMoregames);
}

void SX_PushMoreGames::CreateIconPush(platform::Image* img) {
    if (linkIconPush.empty() || !img) return;
    LoadPicture(linkIconPush, "featured-game-icon", platform::Ref<platform::Image>(img), nullptr);
}

bool SX_PushMoreGames::CheckDownloadedGame() const {
    const int value = platform::PlayerPrefs::GetInt(keySaveGame + packagePush, 0);
    Debug::Log("key save game " + keySaveGame + packagePush + " is download" + std::to_string(value));
    // Without a package there is nothing to offer, so that counts as downloaded and holds the
    // popup back. The key includes the package, so a new featured game starts unmarked.
    return value == 1 || packagePush.empty();
}

void SX_PushMoreGames::OnDownloadedGame() {
    // Records the tap on the download button, not an installation.
    platform::PlayerPrefs::SetInt(keySaveGame + packagePush, 1);
    if (!linkPush.empty()) platform::sdk::Sdks::Urls().OpenURL(linkPush);
}

void SX_PushMoreGames::GetIdIconPush() {
    if (packagePush.empty()) return;
    // The first feed link containing the package supplies icon and name; with no match the
    // configured ones stay. A later HandleRemoteUpdate writes the configured values over them
    // again.
    for (size_t i = 0; i < linkApp.size(); ++i)
        if (linkApp[i].find(packagePush) != std::string::npos) {
            if (i < linkIcon.size()) linkIconPush = linkIcon[i];
            if (i < lstNamegames.size()) nameGame = lstNamegames[i];
            return;
        }
}
