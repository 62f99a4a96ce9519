/*
 * Builds the small pieces of a template by hanging new children or components on the object passed
 * in and returning raw pointers, so the caller can go on configuring them.
 */
#include "content/runner/TemplateParts.h"

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace content {

GameObject* Part(GameObject& parent, const char* name, Vec3 local, Vec3 size, const MaterialPtr& material,
                 PrimitiveShape shape) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(local);
    auto* visual = go->AddComponent<Visual>();
    visual->shape = shape;
    // The size goes to the visual, not the transform's scale, and no collider is made, so a caller
    // that wants a trigger repeats the size.
    visual->size = size;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

BoxCollider* Trigger(GameObject& go, Vec3 size, Vec3 center) {
    auto* box = go.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
    return box;
}

ParticleSystem* Effect(GameObject& root, const char* name, float seconds) {
    GameObject* go = GameObject::Create(name, &root);
    auto* fx = go->AddComponent<ParticleSystem>();
    fx->playOnAwake = false;
    fx->duration = seconds;
    return fx;
}

}  // namespace content
