/*
 * Builds trees of dormant objects, then hands them to the World to be woken and activated, or
 * discarded when activation never came. Every created object is recorded with its handle, and the
 * later steps work from that record, skipping those no longer live. Wake is an optional stop
 * before Activate, and the two flags decide how Roots tells a root from a child.
 */
#include "engine/core/scene/SceneBuilder.h"

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/internal/SceneState.h"
#include "engine/core/object/Transform.h"
#include "engine/core/internal/World.h"

namespace engine {

SceneBuilder::SceneBuilder(Scene target)
    : m_Scene(target.IsValid() ? target : Application::World().activeScene()->handle()) {}

SceneBuilder::~SceneBuilder() {
    // A builder that was woken but not activated still discards its trees, through the roots that
    // Wake saved.
    if (m_Activated || !Application::Current()) return;
    detail::World& world = Application::World();
    for (GameObject* root : Roots()) world.DiscardBuilt(root);
}

void SceneBuilder::SetBuildIndex(int index) {
    if (detail::SceneState* s = detail::SceneState::Of(m_Scene)) s->m_BuildIndex = index;
}

GameObject* SceneBuilder::CreateObject(std::string name, Transform* parent) {
    return CreateObject(std::move(name), parent, nullptr);
}

GameObject* SceneBuilder::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    MainThread::Check("SceneBuilder::CreateObject");
    detail::World& world = Application::World();
    auto* go = new GameObject(std::move(name), std::move(transform));
    go->m_Dormant = true;
    if (parent && !parent->IsAlive()) parent = nullptr;
    if (parent) {
        go->m_Transform->m_Parent = parent;
        parent->m_Children.push_back(go->m_Transform);
        parent->MarkHierarchyChanged();
        // A child follows its parent's scene, which may differ from the builder's target.
        world.MoveToScene(go, parent->gameObject()->m_Scene);
        go->m_ActiveInHierarchy = parent->gameObject()->m_ActiveInHierarchy;
    } else {
        detail::SceneState* target = detail::SceneState::Of(m_Scene);
        if (!target || target->m_Unloading) target = world.activeScene();
        world.AttachRoot(go, target);
    }
    m_Objects.emplace_back(go, go->GetHandle());
    return go;
}

Component* SceneBuilder::AddComponent(GameObject* object, std::unique_ptr<Component> component) {
    return object->AddComponent(std::move(component));
}

std::vector<GameObject*> SceneBuilder::Roots() const {
    std::vector<GameObject*> roots;
    if (m_Woken && !m_Activated) {
        for (const auto& [go, handle] : m_WokenRoots)
            if (handle.IsLive()) roots.push_back(go);
        return roots;
    }
    // Before waking every object made here is dormant, and an object
    // outside the builder is not: a root is one whose parent is not dormant.
    for (const auto& [go, handle] : m_Objects) {
        if (!handle.IsLive()) continue;
        Transform* p = go->transform()->parent();
        // Example: P exists outside, A is built under P and B under A. P is not dormant, so A is a
        // root; A is dormant, so B is not.
        if (!p || (!m_Activated && !p->gameObject()->m_Dormant)) roots.push_back(go);
    }
    return roots;
}

void SceneBuilder::Wake() {
    MainThread::Check("SceneBuilder::Wake");
    if (m_Woken) return;
    // Roots must be gathered before m_Woken is set: from then on Roots reads m_WokenRoots, which
    // is still empty here.
    std::vector<GameObject*> roots = Roots();
    std::vector<GameObject*> objects;
    for (const auto& [go, handle] : m_Objects)
        if (handle.IsLive()) objects.push_back(go);
    m_Woken = true;
    m_WokenRoots.clear();
    for (GameObject* go : roots) m_WokenRoots.emplace_back(go, go->GetHandle());
    Application::World().WakeBuilt(objects, roots);
}

void SceneBuilder::Activate() {
    MainThread::Check("SceneBuilder::Activate");
    if (m_Activated) return;
    std::vector<GameObject*> roots = Roots();
    std::vector<GameObject*> objects;
    for (const auto& [go, handle] : m_Objects)
        if (handle.IsLive()) objects.push_back(go);
    // Set after Roots has run, since the flag turns off its dormancy test and a root under an
    // outside parent would be missed. Set before the callbacks, so one that calls Activate again
    // returns at once.
    m_Activated = true;
    Application::World().ActivateBuilt(objects, roots);
}

}  // namespace engine
