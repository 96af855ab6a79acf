#pragma once
// engine::ILayoutElement — what a UI component tells layout about the size
// its object wants.
//
// Layout asks in two passes per axis: first CalculateLayoutInputHorizontal
// on every element of a layout tree, children before parents, then the
// horizontal sizes are set; then the same vertically (so a height may
// depend on the width just set, as wrapped text does). A value below 0
// means "no opinion"; of several elements on one object the highest
// layoutPriority with an opinion wins, and among equals the largest value
// (LayoutUtility).

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

}  // namespace engine
