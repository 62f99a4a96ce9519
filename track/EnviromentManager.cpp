#include "track/EnviromentManager.h"

#include "track/Platform.h"

void EnviromentManager::Start() {
    SpawnRandomBackGround();
    // The scene's own platforms (the start and end of the road) may have started before this, in
    // the default look, and the first level has no restart to dress them: they follow now.
    for (Platform* p : platform::FindObjectsOfType<Platform>()) p->ChangeMaterialPlatform();
}

void EnviromentManager::SpawnRandomBackGround() {
    ShowBackGround(static_cast<BackGround>(platform::Random::Range(0, 5)));
}

void EnviromentManager::ShowBackGround(BackGround kind) {
    for (auto& child : gameObject().children()) child->SetActive(false);
    backGround = kind;
    const size_t index = static_cast<size_t>(ListIndex(kind));
    if (index < backGroudPrefabs.size() && backGroudPrefabs[index]) backGroudPrefabs[index]->SetActive(true);
    if (fogMask && index < fogColor.size()) fogMask->color = fogColor[index];
}

int EnviromentManager::ListIndex(BackGround kind) {
    switch (kind) {
        case BackGround::Default:
            return 0;
        case BackGround::Galaxy:
            return 1;
        case BackGround::Lava:
            return 2;
        case BackGround::Rain:
            return 3;
        case BackGround::Rainbow:
            return 4;
    }
    return 0;
}
