#pragma once
// engine::LayoutParts — layout's view of one object's components: which of
// them are layout elements, self controllers, other controllers (groups)
// and ignorers.
//
// Finding an interface among an object's components is a dynamic cast per
// component, which dominated layout passes; an object's parts are taken
// once and kept (by its RectTransform) while its component list is the
// same: the same living components in the same order. Enabled flags are
// read at each use. Within one layout pass the list is checked once per
// object (components do not come or go during a pass).

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

namespace engine {

class GameObject;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectTransform;

struct LayoutParts {
    template <class I>
    struct Part {
        Ref<Component> component;  // the component, for its liveness and enabled flag
        I* part;                   // the same object as the interface
        // Whether the part is there and enabled.
        bool usable() const {
            const Component* c = component.Get();
            return c && c->enabled();
        }
    };
    // The components these were taken from; held by Ref so a component
    // made where a destroyed one was is never taken for it.
    std::vector<Ref<Component>> components;
    std::vector<Part<ILayoutElement>> elements;             // layout elements
    std::vector<Part<ILayoutController>> selfControllers;   // controllers of their own rect
    std::vector<Part<ILayoutController>> groupControllers;  // controllers of the children (groups and others)
    std::vector<Part<ILayoutIgnorer>> ignorers;             // may take the object out of its parent's group
    std::vector<Ref<Component>> groups;                     // ILayoutGroup implementers
    uint64_t checkedInPass = 0;                             // the layout pass that last checked the list

    // The current parts of `rect`'s object (checked against its components).
    static const LayoutParts& Of(const RectTransform* rect);
    // Whether any part of the kind is enabled.
    bool AnyElement() const;
    bool AnyController() const;
    bool AnyGroup() const;
    bool Ignored() const;

    // Layout passes number themselves so Of checks each object once a pass.
    static void BeginPass();
    static void EndPass();
};

}  // namespace engine
