#pragma once
// engine::UIBehaviour — base of the UI components (canvas, graphics,
// controls, layout). Each lives on an object whose transform is a
// RectTransform; adding one to any other object is refused with an error
// that names the component (in content, at the component's JSON pointer).

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Component {
    BD_REFLECT_OBJECT(UIBehaviour)
public:
    std::string RefusedOn(const GameObject& owner) const override;
    // The object's RectTransform (every UI component has one).
    RectTransform* rectTransform() const;
    // Called when the object's rect changed size (its RectTransform tells
    // the enabled UI components on its object at once).
    virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace engine
