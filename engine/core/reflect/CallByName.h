#pragma once
// engine::CallByName — calls a method a class registered by name, the way
// animation events and other engine layers reach game code by name.
//
// The method is looked up in the object's reflected class (and its bases):
// the form taking the argument's kind (a value argument: exactly its
// registered type), else the parameterless form, as messages do. A method
// returning a Routine is started on the component, its first step inside
// the call. An exception thrown by the method is caught, logged with the
// object's path, and ends only that call.

#include <string>

#include "engine/core/reflect/TypeMethod.h"

namespace engine {

class Object;

// Calls `method` on `target` with `argument` (none by default). True when a
// method was found and called (even if it threw); false, calling nothing,
// when none was registered under that name for the argument, or the target
// is null or destroyed.
bool CallByName(Object* target, const std::string& method, const MethodArg& argument = {});

}  // namespace engine
