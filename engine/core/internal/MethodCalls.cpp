/*
 * Finds a registered method by name and argument kind, invokes it, and starts the routine it may
 * return. CallMethod does the lookup and hands the match to CallResolved, which makes the call and
 * deals with the result. The bool from CallMethod tells only whether a method was found, not
 * whether a routine could start.
 */
#include "engine/core/internal/MethodCalls.h"

#include <memory>
#include <typeinfo>

#include "engine/core/object/Component.h"
#include "engine/core/app/Log.h"

#include "engine/core/object/Object.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Type.h"

namespace engine::detail {

void CallResolved(const Method& method, Object* target, const MethodArg& arg) {
    std::any result = method.Invoke(target, arg);
    if (!result.has_value()) return;  // a void method (most are): no routine to start
    // The pointer form of any_cast yields null for another type instead of throwing, so other
    // return values are simply dropped.
    auto* routine = std::any_cast<std::shared_ptr<Routine>>(&result);
    if (!routine || !*routine) return;
    auto* host = dynamic_cast<Component*>(target);
    if (!host) {
        Log::Error("The routine of " + method.Name() + " has no component to run on (" + target->GetName() + ")");
        return;
    }
    host->StartRoutine(std::move(**routine));
}

bool CallMethod(Object* target, const std::string& name, const MethodArg& arg, bool fallBackToNone) {
    if (!target) return false;
    const Type* type = target->GetType();
    // Without a type from the object itself, its dynamic C++ class is looked up.
    if (!type) type = Reflection::FindByCppType(typeid(*target));
    if (!type) return false;
    const ArgKind kind = ArgKindOf(arg);
    // A value argument picks the form whose parameter has the value's type.
    const ValueArg* value = std::get_if<ValueArg>(&arg);
    const Method* m = value ? type->FindMethod(name, kind, value->type) : type->FindMethod(name, kind);
    if (m) {
        CallResolved(*m, target, arg);
        return true;
    }
    if (fallBackToNone && kind != ArgKind::None) {
        m = type->FindMethod(name, ArgKind::None);
        if (m) {
            CallResolved(*m, target, MethodArg{});
            return true;
        }
    }
    return false;
}

}  // namespace engine::detail
