/*
 * Keeps a table of scene definitions and turns load requests into scene switches. LoadScene only
 * records an index, while LoadSceneAsync queues a load that AdvanceLoads moves forward;
 * ApplyPendingSwitch then carries out at most one switch per call. That method and Boot both end
 * in Switch, which installs a new scene in the World, runs the builder and then the SceneLoaded
 * phase.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/World.h"
#include "platform/log/Debug.h"

namespace platform {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    // Registering a known index again replaces its entry in place, so an index appears at most
    // once in the table.
    for (auto& d : defs_)
        if (d.index == buildIndex) {
            d.name = std::move(name);
            d.builder = std::move(builder);
            return;
        }
    defs_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Def* SceneManager::FindDef(int index) const {
    for (auto& d : defs_)
        if (d.index == index) return &d;
    return nullptr;
}

bool SceneManager::LoadScene(int buildIndex) {
    const Def* d = FindDef(buildIndex);
    if (!d) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return false;
    }
    // There is a single pending slot: a later request before the switch overwrites this one.
    pending_ = d->index;
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    for (auto& d : defs_)
        if (d.name == name) return LoadScene(d.index);
    Debug::LogError("Scene '" + name + "' is not registered");
    return false;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const Def* d = FindDef(buildIndex);
    if (!d) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    loads_.push_back({d->index, op, 0});
    return op;
}

void SceneManager::AdvanceLoads() {
    for (auto& l : loads_) {
        if (l.op->progress < 0.9f) {
            ++l.frames;
            // With loadFrames at 20, the 10th call gives 0.45 and the 20th 0.9. The max keeps a
            // loadFrames of 0 from dividing by zero.
            l.op->progress = std::min(
                0.9f, 0.9f * static_cast<float>(l.frames) / static_cast<float>(std::max(1, loadFrames)));
        }
    }
}

void SceneManager::ApplyPendingSwitch() {
    // A finished background load whose activation is allowed wins over nothing; a direct load
    // requested in the same frame goes first.
    if (pending_ == kNone) {
        // The oldest ready load goes first, and one still held back by allowSceneActivation
        // doesn't block those behind it.
        for (auto it = loads_.begin(); it != loads_.end(); ++it) {
            if (it->op->progress >= 0.9f && it->op->allowSceneActivation) {
                // Copied and erased before the switch, because the builder may queue loads of its
                // own and so move the vector.
                auto load = *it;
                loads_.erase(it);
                Switch(load.buildIndex);
                load.op->progress = 1;
                load.op->isDone = true;
                return;
            }
        }
        return;
    }
    const int index = pending_;
    // Cleared before Switch, so that a LoadScene made by the builder survives until the next call.
    pending_ = kNone;
    Switch(index);
}

bool SceneManager::Boot(int buildIndex) {
    const Def* d = FindDef(buildIndex);
    if (!d) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return false;
    }
    Switch(d->index);
    return true;
}

void SceneManager::Switch(int buildIndex) {
    const Def* def = FindDef(buildIndex);
    if (!def) return;  // definitions are only ever replaced, never removed
    // Copies: the builder may register more scenes, which can move the table.
    const std::string name = def->name;
    const Builder builder = def->builder;
    world_.SwitchScene(std::make_unique<Scene>(name, buildIndex));
    if (builder) builder();
    world_.phases().Run(FramePhase::SceneLoaded);
}

Scene& SceneManager::GetActiveScene() {
    return *world_.activeScene_;
}
Scene& SceneManager::persistentScene() {
    return *world_.persistentScene_;
}

}  // namespace platform
