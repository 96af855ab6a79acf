/*
 * Steps the animation components once a frame, from a list that Join and Leave keep in creation
 * order. The walk goes over a copy, because a step can run events that enable, disable or destroy
 * components and so change the list.
 */
#include "engine/anim/AnimationModule.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/time/Time.h"

namespace engine {

void AnimationModule::Join(Component* animated) {
    // Dead references go first, so the search below compares live components only.
    std::erase_if(m_Animated, [](const Ref<Component>& r) { return !r; });
    auto at = std::lower_bound(m_Animated.begin(), m_Animated.end(), animated, [](const Ref<Component>& r, Component* c) {
        Component* x = r.Get();
        return x && x->creationOrder() < c->creationOrder();
    });
    if (at != m_Animated.end() && at->Get() == animated) return;
    m_Animated.insert(at, Ref<Component>(animated));
}

void AnimationModule::Leave(Component* animated) {
    std::erase_if(m_Animated, [&](const Ref<Component>& r) { return !r || r.Get() == animated; });
}

void AnimationModule::OnBeforeLateFrame() {
    std::erase_if(m_Animated, [](const Ref<Component>& r) { return !r; });
    m_Snapshot = m_Animated;
    const float game = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    for (const Ref<Component>& r : m_Snapshot) {
        Component* c = r.Get();
        // Asked again for each entry, since an earlier one's step may have destroyed or disabled
        // it.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animation*>(c)) a->Advance(game);
        else if (auto* m = dynamic_cast<Animator*>(c)) m->Advance(m->m_UpdateMode == AnimatorUpdateMode::UnscaledTime ? real : game);
    }
    m_Snapshot.clear();
}

}  // namespace engine
