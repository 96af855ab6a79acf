/*
 * Recycles UI objects instead of creating new ones. CreateObject takes a parked object through Pop
 * or copies the template, then Place prepares it; returnObjectToPool parks it again. An object is
 * found again only under the key it was returned with.
 */
#include "arena/ui/UIObjectPool.h"

#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(Zestrun::UIObjectPool)

namespace Zestrun {

engine::Static<engine::Ref<UIObjectPool>> UIObjectPool::s_Instance;
engine::Static<bool> UIObjectPool::s_IsDestroyed{false};

void UIObjectPool::Reflect(engine::TypeBuilder<UIObjectPool>& type) { type.Base<engine::Component>(); }

UIObjectPool* UIObjectPool::I() {
    if (UIObjectPool* pool = s_Instance->Get()) return pool;
    // The slot is not set here: the new component registers itself in OnCreated.
    return engine::GameObject::Create("UIObjectPool")->AddComponent<UIObjectPool>();
}

void UIObjectPool::OnCreated() {
    if (*s_Instance && s_Instance->Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_IsDestroyed = false;
    s_Instance = engine::Ref<UIObjectPool>(this);
    m_Registered = true;
    gameObject()->SetName(engine::TypeOf<UIObjectPool>()->FullName());
}

void UIObjectPool::OnDestroyed() {
    if (!m_Registered) return;
    m_Registered = false;
    s_Instance = engine::Ref<UIObjectPool>();
    s_IsDestroyed = true;
}

engine::GameObject* UIObjectPool::Pop(const std::string& key) {
    auto it = m_ObjectPool.find(key);
    if (it == m_ObjectPool.end() || it->second.empty()) return nullptr;
    // Copied out before pop_back destroys the entry. An object destroyed while parked reads null
    // here, and CreateObject then copies the template.
    engine::Ref<engine::GameObject> top = it->second.back();
    it->second.pop_back();
    return top.Get();
}

void UIObjectPool::Place(engine::GameObject* go, engine::GameObject* templ, engine::Transform* parent) {
    go->SetActive(true);
    auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
    const auto* from = dynamic_cast<const engine::RectTransform*>(templ->transform());
    if (rect && from) {
        rect->SetAnchorMax(from->anchorMax());
        rect->SetAnchorMin(from->anchorMin());
    }
    // Passing false keeps the local values instead of the world placement; position and scale are
    // then set outright.
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    go->SendMessage("ResetSlot");
}

void UIObjectPool::returnObjectToPool(const std::string& objName, engine::GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    m_ObjectPool[objName].emplace_back(object);
    // Parked objects hang under the pool, outside the hierarchy of the list that used them.
    object->transform()->SetParent(transform(), false);
}

void UIObjectPool::returnObjectToPool(const std::string& objName, const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* go : objects) returnObjectToPool(objName, go);
}

}  // namespace Zestrun
