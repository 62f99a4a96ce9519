#include "client/ui/draw/DrawList.h"

namespace clientui {

void DrawList::Clear(platform::Rect screen) {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clip_ = screen;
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
    bool sameClip = !commands_.empty() && commands_.back().clip.min == clip_.min && commands_.back().clip.size == clip_.size;
    if (!sameClip) commands_.push_back({static_cast<uint32_t>(indices_.size()), 0, clip_});
    auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({c[i].x, c[i].y, uv[i].x, uv[i].y, colors[i].r, colors[i].g, colors[i].b, colors[i].a,
                             s.outline.r, s.outline.g, s.outline.b, s.outline.a, static_cast<float>(s.mode),
                             s.pxUnit, s.outlinePx});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
    commands_.back().indexCount += 6;
}

}  // namespace clientui
