#pragma once
// What the client draws for a scene object: a Visual gives the shape and size, a Renderer the
// materials (or a SpriteRenderer a flat sprite). A disabled renderer draws nothing.
//
// Materials: `sharedMaterial` is the material as assigned, possibly shared with other renderers;
// `material()` gives this renderer its own copy the first time it is asked (later changes to it
// touch no other renderer) and returns that same copy afterwards.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/render/Material.h"

namespace platform {

class Renderer : public Component {
  public:
    // The first slot; nullptr when there is none.
    MaterialPtr sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr m);
    MaterialPtr material();
    // Assigns a material that belongs to this renderer alone (no further copy is made).
    void SetMaterial(MaterialPtr m);

    const std::vector<MaterialPtr>& sharedMaterials() const { return slots_; }
    void SetSharedMaterials(std::vector<MaterialPtr> ms);
    // Own copies of every slot.
    std::vector<MaterialPtr> materials();
    void SetMaterials(std::vector<MaterialPtr> ms);

  private:
    MaterialPtr OwnCopy(size_t slot);
    std::vector<MaterialPtr> slots_;
    std::vector<bool> owned_;
};

class MeshRenderer : public Renderer {};

class SpriteRenderer : public Renderer {
  public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
};

enum class PrimitiveShape { Box, Capsule, Sphere, Cylinder, Plane, Quad, Mesh };

// The shape drawn for an object, in its local space. With a Renderer on the same object the client
// colours it by the renderer's materials, otherwise by `color`.
class Visual : public Component {
  public:
    PrimitiveShape shape = PrimitiveShape::Box;
    std::string meshName;  // for PrimitiveShape::Mesh
    Vec3 size{1, 1, 1};
    Vec3 center{};
    Color color = Color::White();
};

}  // namespace platform
