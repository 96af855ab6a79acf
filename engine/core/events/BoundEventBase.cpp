#include "engine/core/events/BoundEventBase.h"

#include "engine/core/internal/MethodCalls.h"

namespace engine {

MethodArg BoundListener::Argument() const {
    if (!hasArgument) return {};
    switch (argumentKind) {
        case ArgKind::None: return {};
        case ArgKind::Bool: return boolArgument;
        case ArgKind::Int: return intArgument;
        case ArgKind::Float: return floatArgument;
        case ArgKind::Text: return textArgument;
        case ArgKind::Object: return objectArgument.Get();
        case ArgKind::Value: return valueArgument;
    }
    return {};
}

void BoundEventBase::CallListener(const Method& method, Object* target, const MethodArg& arg) {
    detail::CallResolved(method, target, arg);
}

}  // namespace engine
