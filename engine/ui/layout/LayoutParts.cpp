/*
 * Sorts an object's components by layout interface and keeps the result on its RectTransform, so
 * the dynamic casts run again only when the component list differs. Of compares the kept list with
 * the object's own and calls Take on a mismatch; between BeginPass and EndPass it does so once per
 * object. The Any queries and Ignored then read the enabled flags from the kept lists.
 */
#include "engine/ui/layout/LayoutParts.h"

#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ILayoutController.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/ILayoutIgnorer.h"

namespace engine {

namespace {

// Only grows, so a number left in checkedInPass by an earlier pass does not match the running one.
uint64_t s_PassCounter = 0;  // numbers the passes
uint64_t s_Pass = 0;         // the running pass, 0 outside a pass
int s_PassDepth = 0;         // nested passes (a forced rebuild inside one)

bool SameComponents(const GameObject* go, const std::vector<Ref<Component>>& known) {
    const size_t n = go->ComponentCount();
    if (n != known.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        const Component* c = known[i].Get();
        if (!c || go->GetComponentAt(i) != c) return false;
    }
    return true;
}

void Take(const GameObject* go, LayoutParts& parts) {
    parts.components.clear();
    parts.elements.clear();
    parts.selfControllers.clear();
    parts.groupControllers.clear();
    parts.ignorers.clear();
    parts.groups.clear();
    for (size_t i = 0, n = go->ComponentCount(); i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c->IsAlive()) {
            // The empty Ref keeps the indexes aligned and makes the next SameComponents fail.
            parts.components.emplace_back();  // a dying one: the list is taken again once it is gone
            continue;
        }
        parts.components.emplace_back(c);
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) parts.elements.push_back({c, e});
        if (auto* k = dynamic_cast<ILayoutController*>(c)) {
            // Either list, not both: the rebuild runs both, self controllers first, and would call
            // it twice.
            if (dynamic_cast<ILayoutSelfController*>(k))
                parts.selfControllers.push_back({c, k});
            else
                parts.groupControllers.push_back({c, k});
            if (dynamic_cast<ILayoutGroup*>(k)) parts.groups.emplace_back(c);
        }
        if (auto* g = dynamic_cast<ILayoutIgnorer*>(c)) parts.ignorers.push_back({c, g});
    }
}

}  // namespace

const LayoutParts& LayoutParts::Of(const RectTransform* rect) {
    LayoutParts& parts = rect->m_LayoutParts;
    // Outside a pass s_Pass is 0, like an unchecked checkedInPass, so 0 must not count as a match.
    if (s_Pass != 0 && parts.checkedInPass == s_Pass) return parts;
    const GameObject* go = rect->gameObject();
    if (!SameComponents(go, parts.components)) Take(go, parts);
    parts.checkedInPass = s_Pass;
    return parts;
}

bool LayoutParts::AnyElement() const {
    for (const auto& p : elements)
        if (p.usable()) return true;
    return false;
}

bool LayoutParts::AnyController() const {
    for (const auto& p : selfControllers)
        if (p.usable()) return true;
    for (const auto& p : groupControllers)
        if (p.usable()) return true;
    return false;
}

bool LayoutParts::AnyGroup() const {
    for (const Ref<Component>& r : groups)
        if (const Component* c = r.Get(); c && c->enabled()) return true;
    return false;
}

bool LayoutParts::Ignored() const {
    for (const auto& p : ignorers)
        if (p.usable() && p.part->ignoreLayout()) return true;
    return false;
}

void LayoutParts::BeginPass() {
    // A nested pass keeps the outer number: depth going from 1 to 2 leaves s_Pass as it is.
    if (s_PassDepth++ == 0) s_Pass = ++s_PassCounter;
}

void LayoutParts::EndPass() {
    if (--s_PassDepth == 0) s_Pass = 0;
}

}  // namespace engine
