/*
 * Gives input modules their common helpers: choosing a raycast hit, reducing two axes to a
 * direction, and tracking what the pointer is over. Enabling or disabling a module has the
 * EventSystem on the same object update its modules. Hover state lives in the PointerEventData, as
 * pointerEnter and the hovered list, so the same data has to be passed from one
 * HandlePointerExitAndEnter call to the next.
 */
#include "engine/ui/BaseInputModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/events/IPointerEnterHandler.h"
#include "engine/core/events/IPointerExitHandler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

BD_REGISTER_TYPE(engine::BaseInputModule)

namespace engine {

void BaseInputModule::Reflect(TypeBuilder<BaseInputModule>& type) { type.Base<Component>(); }

void BaseInputModule::OnEnabled() {
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

void BaseInputModule::OnDisabled() {
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

EventSystem* BaseInputModule::eventSystem() const {
    GameObject* go = gameObject();
    return go ? go->GetComponent<EventSystem>() : nullptr;
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (const RaycastResult& r : results)
        if (r.gameObject) return r;
    return {};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    // Squared lengths are compared, so the dead zone is a circle: at 0.6, (0.4, 0.4) gives 0.32
    // against 0.36 and is None, while (0.5, 0.4) gives 0.41 and is Right.
    if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    // Equal axes land here, so an exact diagonal counts as vertical.
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

namespace {

// The nearest object that is `a` or an ancestor of it and also `b` or an
// ancestor of `b`.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t->gameObject();
    return nullptr;
}

}  // namespace

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.Get();
    if (!newEnter || !oldEnter) {
        // Leave everything hovered, nearest first.
        std::vector<Ref<GameObject>> hovered;
        // Emptied before any handler runs, so a handler that changes data.hovered cannot disturb
        // the loop.
        hovered.swap(data.hovered);
        for (const Ref<GameObject>& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.pointerEnter = Ref<GameObject>();
        if (!newEnter) return;
        oldEnter = nullptr;
    }
    if (oldEnter == newEnter) return;
    // Null when nothing was hovered before, in which case the entering chain runs to the top of
    // the hierarchy.
    GameObject* root = CommonRoot(oldEnter, newEnter);
    // The chains are taken before any handler runs: a handler may destroy
    // or move objects of them, which then hear nothing more.
    const auto chain = [&](GameObject* from) {
        std::vector<Ref<GameObject>> out;
        for (Transform* t = from ? from->transform() : nullptr; t && (!root || t != root->transform()); t = t->parent())
            out.emplace_back(t->gameObject());
        return out;
    };
    // Moving from C in A/B/C to D in A/D leaves C then B and enters D; the common root A hears
    // neither.
    const std::vector<Ref<GameObject>> leaving = chain(oldEnter);
    const std::vector<Ref<GameObject>> entering = chain(newEnter);
    for (const Ref<GameObject>& go : leaving) {
        ExecuteEvents::Execute<IPointerExitHandler>(go.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.erase(std::remove_if(data.hovered.begin(), data.hovered.end(),
                                          [&](const Ref<GameObject>& h) { return !h || h.Get() == go.Get(); }),
                           data.hovered.end());
    }
    // Set after the exits and before the enters, so enter handlers already see the new object.
    data.pointerEnter = Ref<GameObject>(newEnter);
    // Enter goes from the new object up to the common root, which already has it.
    for (const Ref<GameObject>& go : entering) {
        // An object destroyed by an earlier handler is neither called nor listed as hovered.
        if (!go) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(go.Get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.push_back(go);
    }
}

}  // namespace engine
