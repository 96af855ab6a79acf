#include "arena/ui/UIMainScene.h"

BD_REGISTER_TYPE(Zestrun::UIMainScene)

namespace Zestrun {

engine::Static<engine::Ref<UIMainScene>> UIMainScene::s_Instance;

void UIMainScene::Reflect(engine::TypeBuilder<UIMainScene>& type) {
    type.Base<engine::Component>().Field("m_TopBarObj", &UIMainScene::m_TopBarObj);
}

UIMainScene* UIMainScene::Instance() { return s_Instance->Get(); }

void UIMainScene::OnCreated() {
    if (!s_Instance->Get()) s_Instance = engine::Ref<UIMainScene>(this);
}

void UIMainScene::OnDestroyed() {
    if (s_Instance->Get() == this) s_Instance = engine::Ref<UIMainScene>();
}

}  // namespace Zestrun
