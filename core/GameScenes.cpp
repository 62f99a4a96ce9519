/*
 * Registers the loading and main scenes with the scene manager and builds the loading one in code.
 * When that scene is built, BuildLoadingScene creates the canvas and its widgets and wires them to
 * a LoadMainScene component, which the optional dressing callback then receives.
 */
#include "core/GameScenes.h"

#include <utility>

#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

using platform::GameObject;

LoadMainScene& BuildLoadingScene() {
    GameObject* canvas = platform::Ui::CreateObject("LoadingCanvas");
    canvas->AddComponent<platform::Canvas>();
    GameObject* bar = platform::Ui::CreateObject("LoadingSlider", canvas);
    auto* slider = bar->AddComponent<platform::Slider>();
    // The slider only displays progress, so the player must not be able to drag it.
    slider->interactable = false;
    GameObject* label = platform::Ui::CreateObject("LoadingText", canvas);
    auto* text = label->AddComponent<platform::Text>();
    text->text = "0%";
    GameObject* overlay = platform::Ui::CreateObject("LoadingAOA", canvas);
    overlay->SetActive(false);

    auto* loader = GameObject::Create("LoadMainScene")->AddComponent<LoadMainScene>();
    loader->loadingSlider = slider;
    loader->loadingText = text;
    loader->LoadingAOA = overlay;
    return *loader;
}

void RegisterGameScenes(platform::SceneManager& scenes, std::function<void()> buildMainScene,
                        std::function<void(LoadMainScene&)> dressLoadingScene) {
    // The callback is moved into the lambda so that it outlives this call; an empty one is
    // skipped.
    scenes.Register(kLoadingSceneIndex, "Loading", [dress = std::move(dressLoadingScene)] {
        LoadMainScene& loader = BuildLoadingScene();
        if (dress) dress(loader);
    });
    scenes.Register(LoadMainScene::kMainSceneIndex, "Main", std::move(buildMainScene));
}
