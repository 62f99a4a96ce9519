#pragma once
// Cross-promotion of the maker's other games: the feed of promoted games (an XML file on the
// cross-promotion host, setting "promo.host") whose icons rotate on the home screen's more-games
// button, and the featured game of the remote configuration, offered after won levels with a
// 1200-coin reward for tapping its download button (once per featured game).
//
// Everything from outside is checked: a feed that is not the feed's XML is logged and changes
// nothing; an entry without link, icon or name, whose link is not http, https or market or whose
// icon is not http or https, is logged and skipped; an icon that is not a picture is ignored; and
// links open only through the platform's store-page operation.
#include <functional>
#include <string>
#include <vector>

#include "ads/MoreGamesFeed.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

class SX_PushMoreGames : public platform::Component {
  public:
    static inline platform::Ref<SX_PushMoreGames> current;

    static constexpr const char* kHostSetting = "promo.host";
    static constexpr const char* kFeedPath = "/more_game/files/android.xml";
    static constexpr int kDownloadReward = 1200;
    static constexpr float kFirstIconDelay = 1;
    static constexpr float kIconSeconds = 5;

    std::string IdGame;
    std::vector<std::string> linkApp, linkIcon, lstNamegames;
    std::vector<std::string> iconList;  // sprite names of the icons loaded so far ("" not yet)
    int count = 0;
    int _numb = 0;
    std::string urlMoregames, urlIconMoreGames;
    std::string linkPush, packagePush, nameGame, linkIconPush;
    bool isPush = false;
    std::string keySaveGame = "pushDownloaded_";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadDataMoreGames();
    void HandleRemoteUpdate();
    void RandomIconMoregame(platform::Image* img);
    void OnClickMoreGame();
    void CreateIconPush(platform::Image* img);
    bool CheckDownloadedGame() const;
    void OnDownloadedGame();
    void GetIdIconPush();

    // Applies a feed's text as the answer to LoadDataMoreGames would.
    void TakeFeed(const std::string& text);

  private:
    platform::Coroutine Rotate(platform::Ref<platform::Image> img);
    void GeneralIcon(platform::Ref<platform::Image> img);
    void createIcon(platform::Ref<platform::Image> img, int i);
    // Fetches `url` and puts the picture under `spriteName` into `img`; `stored` runs when it took.
    void LoadPicture(const std::string& url, const std::string& spriteName,
                     platform::Ref<platform::Image> img, std::function<void()> stored);

    platform::CoroutineId rotation_{};
    bool rotating_ = false;
    uint64_t remoteSubscription_ = 0;
};
