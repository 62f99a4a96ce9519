#include "content/scenes/MainScene.h"

#include "ads/AdsConfig.h"
#include "ads/AppOpenAdManager.h"
#include "ads/SX_Ads.h"
#include "ads/SX_Interface.h"
#include "ads/SX_KeepObjects.h"
#include "ads/SX_PushMoreGames.h"
#include "ads/ShowAds.h"
#include "content/merge/SupportContent.h"
#include "content/runner/RunnerTemplates.h"
#include "content/screens/CoinEffects.h"
#include "content/screens/HomeServicesScreens.h"
#include "content/screens/OfferScreens.h"
#include "content/screens/UiCanvas.h"
#include "content/track/TrackTemplates.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScenes.h"
#include "core/TimeManager.h"
#include "merge/AidPlane.h"
#include "merge/FlyGunDam.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "merge/TutorialManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "runner/CameraFollow.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerMoveController.h"
#include "screens/LANGUAE.h"
#include "screens/Popup_HomeStartMerge.h"
#include "telemetry/Analytics_Service.h"
#include "telemetry/NetMonobehavior.h"

using platform::GameObject;

namespace content {

RunnerTemplates CrowdSoldierTemplates(const MergeAssets& merge) {
    // The soldiers that run are the very objects that become the grid's units, so they are built
    // as those units are: movement, attack, health bar and damage numbers come along.
    return RunnerTemplates{merge.Unit("pd0"), merge.Unit("pm1"), merge.Unit("pr1")};
}

void BuildMainScene(const GameContent& content) {
    // Managers first: their Awake registers the shared instances the builders below look up.
    GameObject* managers = GameObject::Create("Managers");
    GameObject::Create("TimeManager", managers)->AddComponent<TimeManager>();
    GameObject::Create("MoveMerge", managers)->AddComponent<MoveMerge>();
    auto* tutorial = GameObject::Create("TutorialManager", managers)->AddComponent<TutorialManager>();
    GameObject::Create("ShowAds", managers)->AddComponent<ShowAds>();
    GameObject::Create("LevelContainer")->AddComponent<EventManager>();
    BuildSoundServices(managers);

    BuildTrack();
    BuildEnvironment();
    GameObject* defaultMap = BuildDefaultMap();

    RunnerTemplates soldiers = CrowdSoldierTemplates(content.merge);
    SetFriendlySoldierTemplates(soldiers.meleePrefab, soldiers.rangedPrefab);
    PlayerRig rig = BuildPlayerRig(soldiers);
    CameraFollow* camera = rig.crowd ? BuildGameCamera(rig.crowd->gameObject(), rig.steering) : nullptr;

    GridManager* grid = BuildMergeGrid(content.merge);
    LANGUAE::ApplyStoredLanguage();
    UiCanvas canvas = BuildUiCanvas();
    if (canvas.cards) BuildHeroCardWidgets(*canvas.cards, content.merge.roster);
    BuildHomeServices(canvas, content.rewards);
    if (camera)
        if (auto* cam = camera->GetComponent<platform::Camera>()) BuildWorldCoinBurst(*cam, canvas);
    if (grid) {
        BuildGuideHand(*grid, *tutorial);
        SupportFlyers flyers = BuildSupportFlyers(*grid);
        if (canvas.preBattle) {
            canvas.preBattle->AidPlane = &flyers.plane->gameObject();
            canvas.preBattle->FlyGunDam = &flyers.robot->gameObject();
        }
    }

    // The level loader goes last so its Start finds every collaborator awake.
    auto* game = GameObject::Create("GameManager", managers)->AddComponent<GameManager>();
    game->first9Level = content.firstLevels;
    game->enemyDataSOList = content.formations;
    game->defaultPlatform = {defaultMap};
}

void AddLoadingServices(LoadMainScene&) {
    // The ad settings shipped with the game: test ids that reach only the simulated networks.
    platform::sdk::SdkSettings::LoadDefaults(DefaultContentDir() / "ads.cfg");

    // The services outlive the loading scene: the main scene asks them for every ad.
    GameObject* services = GameObject::Create("Services");
    services->AddComponent<SX_KeepObjects>();
    services->AddComponent<SX_Ads>();
    services->AddComponent<AppOpenAdManager>();
    services->AddComponent<SX_Interface>();
    services->AddComponent<SX_PushMoreGames>();
    services->AddComponent<Analytics_Service>();
    // The telemetry client starts with the loading scene: it announces the device and asks for the
    // remote configuration while the main scene loads.
    services->AddComponent<ZRNetWork::NetMonobehavior>();
    services->AddComponent<AdsConfig>();

    // The ad layer's own cover for app-open ads once the loading scene (and its cover) is gone.
    GameObject* layer = platform::Ui::CreateObject("AdLayer");
    layer->AddComponent<platform::Canvas>()->sortingOrder = 900;
    platform::DontDestroyOnLoad(layer);
    GameObject* overlay = platform::Ui::CreateObject("LoadingOverlay", layer);
    auto* rt = overlay->GetComponent<platform::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    overlay->AddComponent<platform::Image>()->color = platform::Color::Black();
    overlay->SetActive(false);
    SX_Ads::sharedLoadingOverlay = overlay;
}

void RegisterScenes(std::shared_ptr<const GameContent> content) {
    RegisterGameScenes(
        platform::World::Current().sceneManager(), [content] { BuildMainScene(*content); },
        [](LoadMainScene& loader) { AddLoadingServices(loader); });
}

}  // namespace content
