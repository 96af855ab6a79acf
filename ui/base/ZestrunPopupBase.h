#pragma once
// Zestrun::PopupBase — the base component of every arena popup.
//
// Virtual operations in slot order: the creation hook (OnCreated), then
// CanDisplay, Display, Hide, IsDisplay. As in the campaign base, the base
// Display activates the object without asking CanDisplay; overrides ask
// their own CanDisplay first and do nothing when it refuses. The arena's
// hub and the campaign's are independent: an arena popup is never
// registered with the campaign hub, nor the other way round.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "ui/base/ZestrunPopupInfo.h"

namespace Zestrun {

class PopupBase : public engine::Component {
    BD_REFLECT_OBJECT(PopupBase)
public:
    // The creation hook. Base: nothing.
    void OnCreated() override {}
    // Whether Display with this record would show the popup. Base: false.
    virtual bool CanDisplay(const PopupInfoPtr& info);
    // Shows the popup with the record. Base: activates the object.
    virtual void Display(const PopupInfoPtr& info = nullptr);
    // Base: deactivates the object.
    virtual void Hide();
    // Base: the popup's own active flag (not its parents').
    virtual bool IsDisplay();
};

}  // namespace Zestrun
