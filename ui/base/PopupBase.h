#pragma once
// PopupBase — the base component of every campaign popup.
//
// The four virtuals keep their slot order: CanDisplay, Display, Hide,
// IsDisplay. The base Display activates the object without asking
// CanDisplay, so a template whose content reacts only to being activated
// (a page component on the same object) registers a plain PopupBase.
// Overrides follow one pattern: Display asks their own CanDisplay first and
// returns without any effect when it refuses; CanDisplay requires a record
// of the popup's own class.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "ui/base/PopupInfo.h"

class PopupBase : public engine::Component {
    BD_REFLECT_OBJECT(PopupBase)
public:
    // Whether Display with this record would show the popup. Base: false.
    virtual bool CanDisplay(const PopupInfoPtr& info);
    // Shows the popup with the record. Base: activates the object.
    virtual void Display(const PopupInfoPtr& info = nullptr);
    // Base: deactivates the object.
    virtual void Hide();
    // Base: the popup's own object is active (its own flag, not its parents').
    virtual bool IsDisplay();
};
