/*
 * Manages scene objects: their active state, layer, components and lookups by name or tag. Each
 * object caches whether it is active in the hierarchy, and a change passes from parent to child,
 * running the world's activation or deactivation step wherever the cached value flips. Attaching a
 * component registers it with the world and wakes it if the object is already active. The searches
 * use the cached flag to skip inactive branches.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then own components; each unregisters itself from the world.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
    const int was = layer_;
    // Layers run from 0 to 31; any other number, such as 32 or -1, becomes 0.
    layer_ = (layer >= 0 && layer < 32) ? layer : 0;
    if (layer_ != was) world_.physics().LayerChanged(*this);  // ray casts keep their own copy
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : children_) c->SetLayerRecursively(layer);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached value, so the parent has to be refreshed before its children.
    bool now =
        activeSelf_ && !constructing_ && !destroying_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // An unchanged object ends the descent: a child switched off itself stays false when its
    // parent comes on, and its subtree is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    ++activationChanges_;
    World::WalkScope walk(world_);
    Ref<GameObject> alive(this);
    if (now)
        world_.OnActivated(*this);
    else
        world_.OnDeactivated(*this);
    if (!alive) return;
    // A callback may have flipped this object back; children follow the state it ends in. It may
    // also move or destroy children: when the list changed at this index, look at it again
    // (refreshing is idempotent).
    for (size_t i = 0; i < children_.size();) {
        GameObject* child = children_[i].get();
        child->RefreshActiveInHierarchy();
        if (!alive) return;
        // With children A, B, C, if refreshing B at index 1 moves it elsewhere, C slides into
        // index 1 and i stays there, so C is not skipped.
        if (i < children_.size() && children_[i].get() == child) ++i;
    }
}

void GameObject::Attach(std::unique_ptr<Component> c, ComponentTypeId type) {
    Component* raw = c.get();
    // The owner and callback bits are filled in before Register and Wake, because Awake may
    // already use the owner.
    raw->owner_ = this;
    raw->typeId_ = type;
    raw->callbacks_ = ComponentTypes::CallbacksOf(type);
    raw->pointerCallbacks_ = ComponentTypes::PointerCallbacksOf(type);
    components_.push_back(std::move(c));
    world_.physics().ComponentsChanged(*this);
    world_.Register(*raw);
    if (activeInHierarchy_) world_.Wake(*raw);
}

namespace {
GameObject* FindIn(GameObject* go, const std::function<bool(GameObject&)>& pred) {
    // Searches depth first, parent before children, so the first match in child order wins.
    if (!go->activeInHierarchy()) return nullptr;
    if (pred(*go)) return go;
    for (auto& c : go->children())
        if (auto* f = FindIn(c.get(), pred)) return f;
    return nullptr;
}
void CollectIn(GameObject* go, const std::function<bool(GameObject&)>& pred, std::vector<GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (pred(*go)) out.push_back(go);
    for (auto& c : go->children()) CollectIn(c.get(), pred, out);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    // "a/b/c" is a path from a root; a plain name matches any active object.
    if (name.find('/') != std::string_view::npos) {
        // For "a/b/c", first is "a" and rest is "b/c"; if one root named "a" lacks that path, the
        // loop tries the next.
        std::string_view first = name.substr(0, name.find('/'));
        std::string_view rest = name.substr(name.find('/') + 1);
        for (auto* root : World::Current().AllRoots())
            if (root->activeInHierarchy() && root->name() == first)
                if (auto* t = root->transform().Find(rest); t && t->gameObject().activeInHierarchy())
                    return &t->gameObject();
        return nullptr;
    }
    for (auto* root : World::Current().AllRoots())
        if (auto* f = FindIn(root, [&](GameObject& g) { return g.name() == name; })) return f;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto* root : World::Current().AllRoots())
        if (auto* f = FindIn(root, [&](GameObject& g) { return g.tag() == tag; })) return f;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto* root : World::Current().AllRoots())
        CollectIn(
            root, [&](GameObject& g) { return g.tag() == tag; }, out);
    return out;
}

}  // namespace platform
