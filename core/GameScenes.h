#pragma once
// The game's two scenes: the loading scene at build index 0 and the main scene at index 1.
//
//   RegisterGameScenes(world.sceneManager(), BuildMainScene, AddLoadingServices);
//   world.sceneManager().Boot(kLoadingSceneIndex);
//
// The loading scene is built here: a canvas "LoadingCanvas" with the bar "LoadingSlider", the
// text "LoadingText" and the hidden app-open overlay "LoadingAOA", and the LoadMainScene that
// drives them. `dressLoadingScene` runs right after, for the service objects that live on the
// loading scene and survive into the main one.
#include <functional>

#include "core/LoadMainScene.h"
#include "platform/engine/Scene.h"

// The main scene is LoadMainScene::kMainSceneIndex (1).
inline constexpr int kLoadingSceneIndex = 0;

void RegisterGameScenes(platform::SceneManager& scenes, std::function<void()> buildMainScene,
                        std::function<void(LoadMainScene&)> dressLoadingScene = {});
// Builds the loading scene's objects into the active scene.
LoadMainScene& BuildLoadingScene();
