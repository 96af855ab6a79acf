#include "backend/popups/PopupRealNameNevigate.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(PavikRealNameStatus)
BD_REGISTER_TYPE(PopupRealNameNevigate)

void Reflect(engine::EnumBuilder<PavikRealNameStatus>& e) {
    e.Value("None", PavikRealNameStatus::None)
        .Value("MinorsPlaytimeLimit", PavikRealNameStatus::MinorsPlaytimeLimit)
        .Value("NoAuthPlaytimeLimit", PavikRealNameStatus::NoAuthPlaytimeLimit)
        .Value("MinorsPlaymentLimit", PavikRealNameStatus::MinorsPlaymentLimit)
        .Value("NoAuthPlaymentLimit", PavikRealNameStatus::NoAuthPlaymentLimit)
        .Value("MinorsCurfewLimit", PavikRealNameStatus::MinorsCurfewLimit);
}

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
