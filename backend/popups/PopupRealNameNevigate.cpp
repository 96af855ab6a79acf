#include "backend/popups/PopupRealNameNevigate.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(PopupRealNameNevigate)

void PopupRealNameNevigate::Reflect(engine::TypeBuilder<PopupRealNameNevigate>& type) {
    type.Base<PopupBase>();
}

bool PopupRealNameNevigate::CanDisplay(const PopupInfoPtr& info) {
    return !IsDisplay() && PopupInfoAs<RealNameNevigateInfo>(info) != nullptr;
}

void PopupRealNameNevigate::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<RealNameNevigateInfo>(info);
    gameObject()->SetActive(true);
}
