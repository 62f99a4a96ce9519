#pragma once
// Drawable widgets: models of what the client draws inside a canvas. Only a Graphic with
// raycastTarget set can be hit by a tap; a disabled Graphic is neither drawn nor hit.
#include <string>

#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace platform {

class Canvas;

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    Canvas* canvas() const;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    // Wrap breaks lines at the box's width; Overflow lets a line run past it.
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate drops the lines below the box; Overflow lets them run past it.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks the text (down to resizeTextMinSize) until it fits its box.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
};

// Draws its object's Text (or Image) once more around itself in `effectColor`: the outline that
// keeps numbers readable over the 3D world.
class Outline : public Component {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    float effectDistance = 1;  // canvas units
};

// Clips the drawing of everything below its object to the object's rectangle.
class RectMask2D : public Component {};

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // Name of the sprite shown; empty shows a plain rectangle of `color`.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Share of the image shown when `type` is Filled, kept within 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace platform
