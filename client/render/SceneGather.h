#pragma once
// Fills a SceneFrame from the scenes of a World: every shown Visual with its renderer's material,
// shadows under the characters, the particles of playing effects, world-space texts as boxes, the
// widgets in drawing order, and the camera, fog and background of the current environment.
#include "client/render/SceneFrame.h"

namespace platform {
class World;
class ParticleSystem;
}

namespace client {

void GatherScene(platform::World& world, SceneFrame& frame);

// The particles an effect shows at its current time: a burst flying out once, or a steady
// fountain while it loops. Worked out from the effect's state alone, so it needs no memory.
void EmitParticles(const platform::ParticleSystem& system, std::vector<ParticleItem>& out);

// Characters (the capsule-shaped soldiers, units and enemies) get a blob shadow.
bool CastsBlobShadow(platform::PrimitiveShape shape);

}  // namespace client
