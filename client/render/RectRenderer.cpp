/*
 * Expands widgets into flat rectangle instances and draws them with a single instanced call. Draw
 * fills scratch_ through Push, then hands the whole buffer to the quad mesh. Init must succeed
 * first, as it builds both the program and the mesh. With no depth test, instance order decides
 * what covers what.
 */
#include "client/render/RectRenderer.h"

#include "client/render/Shaders.h"

using platform::Color;
using platform::Rect;

namespace client {

bool RectRenderer::Init(std::string& error) {
    if (!program_.Build(shaders::kRectVertex, shaders::kRectFragment, error)) return false;
    // The layout {4, 4} feeds iRect and iColor, so it must match the eight floats Push appends.
    quad_ = std::make_unique<GpuMesh>(MakeMesh(platform::PrimitiveShape::Quad), std::vector<int>{4, 4});
    return true;
}

void RectRenderer::Push(const Rect& r, Color c) {
    scratch_.insert(scratch_.end(), {r.min.x, r.min.y, r.size.x, r.size.y, c.r, c.g, c.b, c.a});
}

void RectRenderer::Draw(const std::vector<WidgetRect>& widgets, const Viewport& vp) {
    if (widgets.empty()) return;
    scratch_.clear();
    for (const WidgetRect& w : widgets) {
        if (!w.outline) {
            Push(w.rect, w.color);
            continue;
        }
        // A text's box: a faint fill inside a frame of the text's colour.
        const float t = 3;
        const Rect& r = w.rect;
        Color fill = w.color;
        fill.a *= 0.35f;
        Push(r, fill);
        // The strips lie inside the box: for y 20 and height 40 the top one starts at 20 + 40 - 3
        // = 57.
        Push({r.min, {r.size.x, t}}, w.color);
        Push({{r.min.x, r.max().y - t}, {r.size.x, t}}, w.color);
        Push({r.min, {t, r.size.y}}, w.color);
        Push({{r.max().x - t, r.min.y}, {t, r.size.y}}, w.color);
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);  // the quad is two-sided: one face per rectangle
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    // The projection is fixed, so the viewport alone scales the reference screen to real pixels.
    const Mat4 proj = Mat4::Ortho(0, 720, 0, 1280);
    glUniformMatrix4fv(program_.Uniform("uProj"), 1, GL_FALSE, proj.data());
    quad_->DrawInstances(scratch_.data(), scratch_.size() / quad_->floatsPerInstance());
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

}  // namespace client
