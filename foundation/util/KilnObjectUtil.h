#pragma once
// KilnObjectUtil — walks and paths over the engine's object tree, and type
// lookup by name.
//
// The walk visits an object, then its components in order (the Transform
// first), then each child's subtree; a component is visited alone.
// Destroyed objects (and their subtrees) are skipped.
//
// Child paths split at every '/' and skip the first segment (the start
// object itself, or empty for a leading '/'); each further segment takes
// the first direct child of exactly that name. Unlike Transform::Find,
// empty segments are not skipped: "A//B" names a child called "".
//
// Type lookup maps the original search over modules onto the one
// reflection registry: the engine's core module is the `engine` namespace
// and every other module is the program itself. A name starting with
// "engine." is looked up only as it is; any other name first as
// "engine." + name, then as given, both by full name (no short-name or
// other-namespace fallback).

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class GameObject;
class Object;
class Type;
}  // namespace engine

class KilnObjectUtil {
public:
    static constexpr char pathDelimitor = '/';  // the one path separator

    static void TraverseObjectsRecur(engine::Object* uObj, const std::function<void(engine::Object*)>& action,
                                     bool flag = false);
    static std::string getObjectPathName(const engine::Object* refObj, bool isSceneObject, bool showComponentType);
    static engine::GameObject* getChildGameObjectByPath(engine::GameObject* gameObj, std::string_view path);
    static const engine::Type* GetType(std::string_view typeName);
};
