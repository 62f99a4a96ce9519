#pragma once
// Pieces the runner, track and trap templates are built from.
#include "platform/engine/Engine.h"
#include "platform/math/Vec.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace platform {
class BoxCollider;
class ParticleSystem;
}  // namespace platform

namespace content {

// A visible piece of a template: a shape with a material, placed in its parent.
platform::GameObject* Part(platform::GameObject& parent, const char* name, platform::Vec3 local,
                           platform::Vec3 size, const platform::MaterialPtr& material,
                           platform::PrimitiveShape shape = platform::PrimitiveShape::Box);

// A trigger box on `go`.
platform::BoxCollider* Trigger(platform::GameObject& go, platform::Vec3 size, platform::Vec3 center = {});

// A named child effect that plays only when asked to.
platform::ParticleSystem* Effect(platform::GameObject& root, const char* name, float seconds);

}  // namespace content
