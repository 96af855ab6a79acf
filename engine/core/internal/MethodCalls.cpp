#include "engine/core/internal/MethodCalls.h"

#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Type.h"

namespace engine::detail {

bool CallMethod(Object* target, const std::string& name, const MethodArg& arg, bool fallBackToNone) {
    if (!target) return false;
    const Type* type = target->GetType();
    if (!type) type = Reflection::FindByCppType(typeid(*target));
    if (!type) return false;
    const ArgKind kind = ArgKindOf(arg);
    const Method* m = type->FindMethod(name, kind);
    if (m) {
        m->Invoke(target, arg);
        return true;
    }
    if (fallBackToNone && kind != ArgKind::None) {
        m = type->FindMethod(name, ArgKind::None);
        if (m) {
            m->Invoke(target, MethodArg{});
            return true;
        }
    }
    return false;
}

}  // namespace engine::detail
