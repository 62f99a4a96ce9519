#pragma once
// A template is a named recipe that builds an object tree with its components and tuning values
// (what other engines call a prefab). Instantiating runs the recipe on a fresh object whose
// components only wake once the whole recipe has run, so Awake sees the tuned fields; callers can
// then set fields before Start runs on the next Update.
//
// A template never changes once made, so copies share one recipe: copying one into every
// soldier costs a reference count, not a copy of the recipe and of what it captured. Assigning
// another template to a variable replaces what that variable holds; copies made before keep the
// recipe they had.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

class Template {
  public:
    using Recipe = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Recipe recipe)
        : body_(recipe ? std::make_shared<Body>(std::move(name), std::move(recipe)) : nullptr),
          emptyName_(body_ ? std::string() : std::move(name)) {}

    const std::string& name() const { return body_ ? body_->name : emptyName_; }
    bool Valid() const { return body_ != nullptr; }
    void Build(GameObject& root) const {
        if (body_) body_->recipe(root);
    }
    // True when both are copies of one template.
    bool SharesRecipeWith(const Template& other) const { return body_ && body_ == other.body_; }

    // How many children and components each object the recipe made had last time, in the order
    // it made them: later copies reserve that room up front. Only a size hint: a recipe that
    // builds differently each time is still built exactly as it asks.
    struct ObjectShape {
        uint32_t children = 0;
        uint32_t components = 0;
    };
    std::vector<ObjectShape>* shapes() const { return body_ ? &body_->shapes : nullptr; }

  private:
    struct Body {
        Body(std::string n, Recipe r) : name(std::move(n)), recipe(std::move(r)) {}
        const std::string name;
        const Recipe recipe;
        std::vector<ObjectShape> shapes;
    };
    std::shared_ptr<Body> body_;
    std::string emptyName_;  // a template without a recipe keeps its name here
};

}  // namespace platform
