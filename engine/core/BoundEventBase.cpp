/*
 * Turns a listener's stored argument into a MethodArg: the kind selects the single field that is
 * read, and without an argument the result is default-made.
 */
#include "engine/core/BoundEventBase.h"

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
    }
    return {};
}

}  // namespace engine
