#pragma once
// engine::ILayoutController — a UI component that sets rect sizes and
// places rects: a layout group drives its children (ILayoutGroup), a
// self controller its own rect (ILayoutSelfController, the
// ContentSizeFitter). Layout calls SetLayoutHorizontal on a layout tree
// from the root down (self controllers of an object before its groups),
// then SetLayoutVertical the same way.

namespace engine {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Drives the rects of its object's children.
class ILayoutGroup : public ILayoutController {};

// Drives its own object's rect.
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
