#pragma once
// A template is a named recipe that builds an object tree with its components and tuning values
// (what other engines call a prefab). Instantiating runs the recipe on a fresh object whose
// components only wake once the whole recipe has run, so Awake sees the tuned fields; callers can
// then set fields before Start runs on the next Update.
#include <functional>
#include <string>

namespace platform {

class GameObject;

class Template {
  public:
    using Recipe = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

    const std::string& name() const { return name_; }
    bool Valid() const { return static_cast<bool>(recipe_); }
    void Build(GameObject& root) const {
        if (recipe_) recipe_(root);
    }

  private:
    std::string name_;
    Recipe recipe_;
};

}  // namespace platform
