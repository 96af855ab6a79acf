#pragma once
// Calls a method registered by name (the reflection registry's method
// table) on one object: delayed calls, messages and content-bound listeners
// go through here. A method that returns a Routine is started as a routine
// hosted by the component it was called on, its first step inside the call,
// the way code calling it directly would start it.

#include <string>

#include "engine/core/reflect/TypeMethod.h"

namespace engine {
class Object;
}

namespace engine::detail {

// Calls `name` on `target` with `arg`: the form taking the argument's kind,
// else (when `fallBackToNone`) the parameterless form. False when the
// object's class registered neither.
bool CallMethod(Object* target, const std::string& name, const MethodArg& arg, bool fallBackToNone);

// Calls a method already looked up; a Routine it returns is started on
// `target` (an error is logged when the target is not a component).
void CallResolved(const Method& method, Object* target, const MethodArg& arg);

}  // namespace engine::detail
