#pragma once
// Calls a method registered by name (the reflection registry's method
// table) on one object: delayed calls and messages go through here.

#include <string>

#include "engine/core/TypeMethod.h"

namespace engine {
class Object;
}

namespace engine::detail {

// Calls `name` on `target` with `arg`: the form taking the argument's kind,
// else (when `fallBackToNone`) the parameterless form. False when the
// object's class registered neither.
bool CallMethod(Object* target, const std::string& name, const MethodArg& arg, bool fallBackToNone);

}  // namespace engine::detail
