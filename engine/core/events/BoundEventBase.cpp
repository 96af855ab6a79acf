/*
 * Turns a bound listener's fixed argument into a call argument, forwards the call, and reports
 * what the listener throws. BoundEvent::CallBound uses these steps in that order, while run-time
 * listeners share only the reporting. The destructor reaches running invokes through their linked
 * Invocation records.
 */
#include "engine/core/events/BoundEventBase.h"

#include <stdexcept>

#include "engine/core/app/Log.h"
#include "engine/core/internal/MethodCalls.h"
#include "engine/core/internal/World.h"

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

BoundEventBase::~BoundEventBase() {
    // Walks from the innermost invoke outwards. Once gone is set, Invoke returns without touching
    // the destroyed lists, and ~Invocation skips its write to m_Invoking.
    for (Invocation* i = m_Invoking; i; i = i->m_Outer) i->gone = true;
}

void BoundEventBase::ReportListenerException(const Object* target, std::exception_ptr error) {
    const char* what = target ? "a listener of an event" : "a run-time listener of an event";
    try {
        // An exception_ptr cannot be inspected directly, so it is rethrown to reach what().
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (target)
            detail::World::ReportException(target, what, e.what());
        else
            Log::Error(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        if (target)
            detail::World::ReportException(target, what, "unknown exception");
        else
            Log::Error(std::string("Exception in ") + what + ": unknown exception");
    }
}

void BoundEventBase::CallListener(const Method& method, Object* target, const MethodArg& arg) {
    detail::CallResolved(method, target, arg);
}

}  // namespace engine
