#pragma once
// Everything the client draws in one frame, flat and in drawing terms: the camera, the clear and
// fog colours, the shapes with their world matrices and material values, the particles, the
// world-space labels and the widgets' rectangles. It is filled from the game each frame (the
// buffers are kept, so a steady frame does not allocate) and drawn by the renderers.
#include <cstdint>
#include <vector>

#include "client/render/Mat4.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace client {

struct CameraView {
    bool present = false;  // no camera: nothing 3D is drawn
    platform::Vec3 position;
    Mat4 viewProjection;
    platform::Vec3 right{1, 0, 0}, up{0, 1, 0};  // for camera-facing quads
};

struct ShapeItem {
    platform::PrimitiveShape shape = platform::PrimitiveShape::Box;
    float capsuleRatio = 2;  // capsules: height / width
    Mat4 world;              // the unit shape to the world (size and centre included)
    platform::Color color;
    float turn = 0;  // the material's world bend, "_Turn"
};

// A soft dark disc on the ground under a character.
struct ShadowItem {
    platform::Vec3 position;  // on the ground
    float radius = 0.3f;
    float turn = 0;
};

struct ParticleItem {
    platform::Vec3 position;
    float size = 0.2f;
    platform::Color color;
};

// A world-space text, drawn as its box until text drawing takes over.
struct LabelItem {
    Mat4 world;  // the unit quad to the label's box in the world
    platform::Color color;
    float turn = 0;
};

// A widget in drawing order, in reference-screen pixels (720 x 1280, origin bottom-left).
struct WidgetRect {
    platform::Rect rect;
    platform::Color color;
    bool outline = false;  // a text's box: drawn as a frame with a faint fill
};

struct SceneFrame {
    CameraView camera;
    platform::Color clearColor{0.55f, 0.75f, 0.95f, 1};
    platform::Color fogColor{0.8f, 0.9f, 1, 0};  // alpha: how much of the colour the far world takes
    float fogStart = 40, fogEnd = 180;
    std::vector<ShapeItem> shapes;
    std::vector<ShadowItem> shadows;
    std::vector<ParticleItem> particles;
    std::vector<LabelItem> labels;
    std::vector<WidgetRect> widgets;
    // Objects that stand on a screen (3D models under a canvas, as the new-hero card's hero): the
    // widget renderer draws them, so the world leaves them out.
    std::vector<uint64_t> onScreen;

    void Clear() {
        camera = {};
        shapes.clear();
        shadows.clear();
        particles.clear();
        labels.clear();
        widgets.clear();
        onScreen.clear();
    }
};

}  // namespace client
