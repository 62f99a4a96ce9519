#pragma once
// The screen gallery's 3D, drawn as the window draws it: the world under the screens and the models
// standing on them. One renderer serves both, made when the first picture needs it.
#include "client/ui/gallery/Gallery.h"

namespace client {

struct GalleryPasses {
    clientui::WorldPass world;
    clientui::ShapePass shapes;
};

GalleryPasses MakeGalleryPasses();

}  // namespace client
