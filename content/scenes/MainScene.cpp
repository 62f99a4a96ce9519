#include "content/scenes/MainScene.h"

#include "ads/SX_Interface.h"
#include "content/merge/DragContent.h"
#include "content/runner/RunnerTemplates.h"
#include "content/screens/HomeServicesScreens.h"
#include "content/screens/UiCanvas.h"
#include "content/track/TrackTemplates.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScenes.h"
#include "core/TimeManager.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "platform/engine/Engine.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerMoveController.h"
#include "screens/LANGUAE.h"
#include "telemetry/Analytics_Service.h"
#include "telemetry/NetMonobehavior.h"

using platform::GameObject;

namespace content {
namespace {

RunnerTemplates CrowdTemplates(const MergeAssets& merge) {
    // The soldiers become the grid's units at the end of the track, so they carry the drag.
    auto unitParts = [](GameObject& soldier) { AddUnitDrag(soldier); };
    return RunnerTemplates{SoldierTemplate("pd0", merge.roster.Find("pd0"), unitParts),
                           SoldierTemplate("pm1", merge.roster.Find("pm1"), unitParts),
                           SoldierTemplate("pr1", merge.roster.Find("pr1"), unitParts)};
}

}  // namespace

void BuildMainScene(const GameContent& content) {
    // Managers first: their Awake registers the shared instances the builders below look up.
    GameObject* managers = GameObject::Create("Managers");
    GameObject::Create("TimeManager", managers)->AddComponent<TimeManager>();
    GameObject::Create("MoveMerge", managers)->AddComponent<MoveMerge>();
    GameObject::Create("LevelContainer")->AddComponent<EventManager>();
    BuildSoundServices(managers);

    BuildTrack();
    BuildEnvironment();

    RunnerTemplates soldiers = CrowdTemplates(content.merge);
    SetFriendlySoldierTemplates(soldiers.meleePrefab, soldiers.rangedPrefab);
    PlayerRig rig = BuildPlayerRig(soldiers);
    if (rig.crowd) BuildGameCamera(rig.crowd->gameObject(), rig.steering);

    BuildMergeGrid(content.merge);
    LANGUAE::ApplyStoredLanguage();
    UiCanvas canvas = BuildUiCanvas();
    BuildHomeServices(canvas, content.rewards);

    // The level loader goes last so its Start finds every collaborator awake.
    auto* game = GameObject::Create("GameManager", managers)->AddComponent<GameManager>();
    game->first9Level = content.firstLevels;
    game->enemyDataSOList = content.formations;
}

void AddLoadingServices(LoadMainScene&) {
    // The ad facade outlives the loading scene: the main scene asks it for every ad.
    GameObject* services = GameObject::Create("Services");
    services->AddComponent<SX_Interface>();
    services->AddComponent<Analytics_Service>();
    // The telemetry client starts with the loading scene: it announces the device and asks for the
    // remote configuration while the main scene loads.
    services->AddComponent<ZRNetWork::NetMonobehavior>();
    platform::DontDestroyOnLoad(services);
}

void RegisterScenes(std::shared_ptr<const GameContent> content) {
    RegisterGameScenes(
        platform::World::Current().sceneManager(), [content] { BuildMainScene(*content); },
        [](LoadMainScene& loader) { AddLoadingServices(loader); });
}

}  // namespace content
