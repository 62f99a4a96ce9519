#pragma once
// Turns the runtime's frame view into what the client draws: every item's unit shape placed by its
// matrix, size and centre, in its material's colour and bend; shadows under the characters;
// sprites as small quads of their colour; the particles of playing effects; the widgets in drawing
// order. From the world it adds what the view does not carry: the texts that stand in the 3D world
// (gate labels, counters) as boxes, and the fog and sky colours of the current environment.
#include "client/render/SceneFrame.h"

namespace platform {
class World;
struct FrameView;
struct FrameParticles;
}  // namespace platform

namespace client {

// `world` may be null: no labels, default environment.
void BuildSceneFrame(const platform::FrameView& view, platform::World* world, SceneFrame& frame);

// The particles an effect shows at its current time: a burst flying out once, or a steady
// fountain while it loops. Worked out from the effect's state alone, so it needs no memory.
void EmitParticles(const platform::FrameParticles& effect, std::vector<ParticleItem>& out);

// A unit shape placed by `world` (wherever it is drawn), with the proportions its capsule needs.
ShapeItem PlacedShape(platform::PrimitiveShape shape, const Mat4& world, platform::Color color, float turn = 0);

// Characters (the capsule-shaped soldiers, units and enemies) get a blob shadow.
bool CastsBlobShadow(platform::PrimitiveShape shape);

}  // namespace client
