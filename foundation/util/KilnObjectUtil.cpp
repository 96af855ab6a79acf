/*
 * Walks object trees, turns objects into '/'-separated paths and back, and finds reflected types
 * by name. The path functions mirror each other: one climbs the parent links to the root, the
 * other descends by child name from a given start object.
 */
#include "foundation/util/KilnObjectUtil.h"

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"

namespace {

bool Present(const engine::Object* o) { return o && o->IsAlive(); }

}  // namespace

void KilnObjectUtil::TraverseObjectsRecur(engine::Object* uObj, const std::function<void(engine::Object*)>& action,
                                          bool) {
    // An explicit stack: object trees built from content may be deep.
    std::vector<engine::Object*> pending{uObj};
    while (!pending.empty()) {
        engine::Object* o = pending.back();
        pending.pop_back();
        // Tested when popped rather than when pushed, so an object no longer alive by its turn is
        // skipped with its subtree.
        if (!Present(o)) continue;
        action(o);
        auto* go = dynamic_cast<engine::GameObject*>(o);
        if (!go) continue;
        // The count is read again on each pass, so components that an action appends are visited
        // too.
        for (size_t i = 0; i < go->ComponentCount(); ++i)
            if (engine::Component* c = go->GetComponentAt(i); Present(c)) action(c);
        engine::Transform* t = go->transform();
        // Pushed last to first, because the stack pops the newest entry: the first child's subtree
        // is finished before the second begins.
        for (size_t i = t->childCount(); i-- > 0;)
            if (engine::Transform* child = t->GetChild(i)) pending.push_back(child->gameObject());
    }
}

std::string KilnObjectUtil::getObjectPathName(const engine::Object* refObj, bool isSceneObject,
                                              bool showComponentType) {
    if (!refObj) return {};
    const auto* component = dynamic_cast<const engine::Component*>(refObj);
    const engine::GameObject* start =
        component ? component->gameObject() : dynamic_cast<const engine::GameObject*>(refObj);
    // An object outside the tree has no path, so its bare name is returned and both flags are
    // ignored.
    if (!start) return refObj->GetName();
    std::vector<const engine::GameObject*> chain;
    for (const engine::GameObject* go = start; go;) {
        chain.push_back(go);
        engine::Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    std::string out;
    // The chain runs from leaf to root, so it is read backwards: {C, B, A} gives "A/B/C", or
    // "/A/B/C" when isSceneObject is set.
    for (size_t i = chain.size(); i-- > 0;) {
        if (i + 1 != chain.size() || isSceneObject) out += pathDelimitor;
        out += chain[i]->GetName();
    }
    if (showComponentType && component) {
        const engine::Type* t = component->GetType();
        out += "/component:";
        out += t ? t->FullName() : engine::Reflection::CppName(typeid(*component));
    }
    return out;
}

engine::GameObject* KilnObjectUtil::getChildGameObjectByPath(engine::GameObject* gameObj, std::string_view path) {
    engine::GameObject* current = gameObj;
    // That segment is never compared: "X/B" finds child B whatever the start is called, and a path
    // without '/' returns gameObj itself.
    size_t from = path.find(pathDelimitor);  // the first segment names the start object
    while (current && from != std::string_view::npos) {
        const size_t begin = from + 1;
        const size_t end = path.find(pathDelimitor, begin);
        const std::string_view segment = path.substr(begin, end == std::string_view::npos ? end : end - begin);
        engine::Transform* t = current->transform();
        engine::GameObject* next = nullptr;
        for (size_t i = 0; i < t->childCount() && !next; ++i)
            if (engine::Transform* child = t->GetChild(i); child && child->gameObject()->GetName() == segment)
                next = child->gameObject();
        current = next;
        // A trailing '/' leaves one more, empty segment to match; npos ends the loop.
        from = end;
    }
    return current;
}

const engine::Type* KilnObjectUtil::GetType(std::string_view typeName) {
    constexpr std::string_view kCore = "engine.";
    if (typeName.substr(0, kCore.size()) == kCore) return engine::Reflection::FindByFullName(typeName);
    // The engine type wins when both names exist.
    if (const engine::Type* t = engine::Reflection::FindByFullName(std::string(kCore) + std::string(typeName))) return t;
    return engine::Reflection::FindByFullName(typeName);
}
