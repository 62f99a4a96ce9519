#pragma once
// The main scene and the loading scene's service objects, wired from the content builders.
#include <memory>

#include "content/runner/RunnerTemplates.h"
#include "content/scenes/GameContent.h"

class LoadMainScene;

namespace content {

// The crowd's soldiers: the default character, melee and ranged, each the grid unit of its id.
RunnerTemplates CrowdSoldierTemplates(const MergeAssets& merge);

// Builds the main scene into the active scene: managers, level container, track and
// environment, player rig with crowd and steering surface, camera, arena grid and the screens.
void BuildMainScene(const GameContent& content);

// Adds the services that live on the loading scene and survive into the main scene.
void AddLoadingServices(LoadMainScene& loader);

// Registers both scenes with the current world's scene manager; the caller then boots the
// loading scene (index 0).
void RegisterScenes(std::shared_ptr<const GameContent> content);

}  // namespace content
