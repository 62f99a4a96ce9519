/*
 * Gathers one frame of quads and shapes into shared buffers and groups them into commands that are
 * drawn in order. Each addition extends the last command if its kind and clip match, and opens a
 * new one otherwise; earlier commands are not reopened, which keeps the painting order. SetClip
 * only stores a rectangle, used from the next addition on.
 */
#include "client/ui/draw/DrawList.h"

namespace clientui {

void DrawList::Clear(platform::Rect screen) {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    shapes_.clear();
    clip_ = screen;
}

void DrawList::AddShape(const ScreenShape& shape) {
    if (clip_.Empty()) return;
    // Quad commands have a shapeCount of 0, so a shape after quads starts a new command even under
    // the same clip.
    const bool join = !commands_.empty() && commands_.back().shapeCount > 0 && SameClip(commands_.back());
    if (!join) {
        DrawCmd cmd;
        cmd.firstIndex = static_cast<uint32_t>(indices_.size());
        cmd.clip = clip_;
        cmd.firstShape = static_cast<uint32_t>(shapes_.size());
        commands_.push_back(cmd);
    }
    shapes_.push_back(shape);
    ++commands_.back().shapeCount;
}

bool DrawList::SameClip(const DrawCmd& cmd) const {
    return cmd.clip.min == clip_.min && cmd.clip.size == clip_.size;
}

bool DrawList::SameClipQuads() const {
    return !commands_.empty() && commands_.back().shapeCount == 0 && SameClip(commands_.back());
}

void DrawList::SetClip(platform::Rect clip) {
    clip_ = clip;
}

void DrawList::AddQuad(const platform::Vec2 (&c)[4], const platform::Vec2 (&uv)[4], const QuadStyle& s) {
    const platform::Color colors[4] = {s.color, s.color, s.color, s.color};
    AddQuad(c, uv, s, colors);
}

void DrawList::AddQuad(const platform::Vec2 (&c)[4], const platform::Vec2 (&uv)[4], const QuadStyle& s,
                       const platform::Color (&colors)[4]) {
    if (clip_.Empty()) return;
    if (!SameClipQuads()) commands_.push_back({static_cast<uint32_t>(indices_.size()), 0, clip_});
    // Indices count from the vertices already stored: a second quad has base 4 and adds 4, 5, 6
    // and 4, 6, 7.
    auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({c[i].x, c[i].y, uv[i].x, uv[i].y, colors[i].r, colors[i].g, colors[i].b, colors[i].a,
                             s.outline.r, s.outline.g, s.outline.b, s.outline.a, static_cast<float>(s.mode),
                             s.pxUnit, s.outlinePx});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
    commands_.back().indexCount += 6;
}

}  // namespace clientui
