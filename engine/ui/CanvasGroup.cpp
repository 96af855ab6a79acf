/*
 * Works out the opacity, interactability and raycast blocking that apply to an object by walking
 * its parent chain anew on each query. The three Effective queries share one walker, ForEachGroup,
 * and differ only in how they fold a group's value in. No result is stored, so a changed field
 * counts from the next query on.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::CanvasGroup)

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Base<UIBehaviour>()
        .Field("m_Alpha", &CanvasGroup::m_Alpha)
        .Field("m_Interactable", &CanvasGroup::m_Interactable)
        .Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts)
        .Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
}

void CanvasGroup::SetAlpha(float a) { m_Alpha = std::clamp(a, 0.0f, 1.0f); }

void CanvasGroup::OnEnabled() {
    if (UIModule* ui = UIModule::Obtain()) ui->RegisterGroup(this);
}

void CanvasGroup::OnDisabled() {
    if (UIModule* ui = UIModule::Current()) ui->UnregisterGroup(this);
}

namespace {

// Calls `use` for each counted group, nearest first, and stops after one
// that ignores its parents.
template <class F>
void ForEachGroup(const GameObject* go, F&& use) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            use(*g);
            // The flag is tested only after the inner loop, so further enabled groups on the same
            // object still count; only the ancestors are cut off.
            stop = stop || g->m_IgnoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float alpha = 1.0f;
    // Clamped here as well because m_Alpha is public and reflected, so it can be written without
    // SetAlpha. Groups of 0.5 on a child and 0.5 on its parent give 0.25.
    ForEachGroup(go, [&](const CanvasGroup& g) { alpha *= std::clamp(g.m_Alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.m_Interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.m_BlocksRaycasts; });
    return on;
}

}  // namespace engine
