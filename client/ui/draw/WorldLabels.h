#pragma once
// Labels that stand in the 3D world and are drawn flat over it: the gate texts, the number over the
// turret, the damage numbers, the units' health bars, the gates' sword and bow icons, and the
// counts over the running crowd and over each enemy group. Each is placed with the main camera and
// sized by its distance; numbers get the theme's outline so they read over any background.
#include "client/ui/draw/DrawList.h"

namespace clientui {

class WidgetPainter;

class WorldLabels {
  public:
    explicit WorldLabels(WidgetPainter& painter) : painter_(painter) {}
    void Paint(DrawList& out);
    int labelsDrawn() const { return drawn_; }

  private:
    WidgetPainter& painter_;
    int drawn_ = 0;
};

}  // namespace clientui
