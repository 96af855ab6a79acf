/*
 * Supplies the default popup behaviour, where showing and hiding switch the object's active flag
 * and no record is accepted.
 */
#include "ui/base/ZestrunPopupBase.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::PopupBase)

namespace Zestrun {

void PopupBase::Reflect(engine::TypeBuilder<PopupBase>& type) {
    type.Base<engine::Component>().Method("Hide", &PopupBase::Hide);
}

bool PopupBase::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return false;
}

// The record is ignored, so an override that needs it must read it itself.
void PopupBase::Display(const PopupInfoPtr& info) {
    (void)info;
    gameObject()->SetActive(true);
}

void PopupBase::Hide() { gameObject()->SetActive(false); }

bool PopupBase::IsDisplay() { return gameObject()->activeSelf(); }

}  // namespace Zestrun
