#pragma once
// Scenes: a scene is a set of root objects. Loading one replaces the active scene; roots marked
// with DontDestroyOnLoad live in a scene of their own and survive every load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class World;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

  private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Progress of a background scene load. Progress climbs to 0.9 while the scene loads; while
// allowSceneActivation is false it stays there; once allowed, the switch happens at the end of
// the frame and progress reads 1.
struct AsyncOperation {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
  public:
    using Builder = std::function<void()>;
    explicit SceneManager(World& world) : world_(world) {}

    // Scenes are known by build index and name; the builder creates the scene's objects.
    void Register(int buildIndex, std::string name, Builder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(defs_.size()); }

    // Switches at the end of the current frame. Returns false for an unknown scene.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    // Loads over several frames; nullptr for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    Scene& GetActiveScene();
    Scene& persistentScene();
    // Frames a background load takes to reach 0.9.
    int loadFrames = 20;

    // Frame-loop hooks, called by World.
    void AdvanceLoads();
    void ApplyPendingSwitch();
    // Builds the first scene right away (program start).
    bool Boot(int buildIndex);

  private:
    struct Def {
        int index;
        std::string name;
        Builder builder;
    };
    // Loads name their scene by build index and look the definition up when they switch:
    // registering more scenes may move the table.
    const Def* FindDef(int index) const;
    void Switch(int buildIndex);

    World& world_;
    std::vector<Def> defs_;
    static constexpr int kNone = -1;
    int pending_ = kNone;
    struct Load {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        int frames = 0;
    };
    std::vector<Load> loads_;
};

}  // namespace platform
