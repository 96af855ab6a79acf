#pragma once
// engine::BoundEventBase — the part of every BoundEvent<Args...> that
// content reads and writes: its listeners bound in content.
//
// A bound listener names its target by the path of an object in the
// content, the component type on that object and the method to call, with
// an optional fixed argument. The content loader resolves the names into a
// target component and a Method when it builds the tree, so invoking never
// searches by name. Copies retarget the resolved component into the copy.

#include <exception>
#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/core/reflect/TypeMethod.h"

namespace engine {

struct BoundListener {
    std::string targetPath;     // path of the target object as authored ("Player/Gun")
    std::string componentType;  // type name of the component on the target
    std::string methodName;     // method called on that component
    bool hasArgument = false;   // a fixed argument was authored
    ArgKind argumentKind = ArgKind::None;  // kind of the fixed argument
    bool boolArgument = false;             // fixed argument, by kind
    int32_t intArgument = 0;
    float floatArgument = 0.0f;
    std::string textArgument;
    ValueArg valueArgument;                // fixed value argument (Vector2, Vector3...)
    Ref<Object> objectArgument;            // fixed object argument (may test false)
    std::string objectArgumentPath;        // authored path of the object argument
    // Resolved when the content is built:
    Ref<Object> target;                    // the component called
    const Method* method = nullptr;        // the method called on it

    // The fixed argument as a call argument (none when hasArgument is false).
    MethodArg Argument() const;
};

class BoundEventBase {
public:
    BoundEventBase() = default;
    // Copies the bound listeners, never the state of a running invoke.
    BoundEventBase(const BoundEventBase& other) : m_Bound(other.m_Bound) {}
    BoundEventBase& operator=(const BoundEventBase& other) {
        if (this != &other) m_Bound = other.m_Bound;
        return *this;
    }
    // Tells every invoke running on this event that it is gone.
    virtual ~BoundEventBase();

    // The kind of argument the event itself passes to a listener method
    // without a fixed argument: the kind of its one argument, or None.
    virtual ArgKind EventArgumentKind() const = 0;
    // For a Value argument kind: the registered type of the event's
    // argument; null otherwise.
    virtual const Type* EventArgumentType() const = 0;

    std::vector<BoundListener>& BoundListeners() { return m_Bound; }
    const std::vector<BoundListener>& BoundListeners() const { return m_Bound; }

protected:
    // One running Invoke. Invokes nest (a listener may invoke the event
    // again); the event links them, so that its destruction reaches each.
    class Invocation {
    public:
        explicit Invocation(BoundEventBase& event) : m_Event(&event), m_Outer(event.m_Invoking) {
            event.m_Invoking = this;
        }
        ~Invocation() {
            if (!gone) m_Event->m_Invoking = m_Outer;
        }
        Invocation(const Invocation&) = delete;
        Invocation& operator=(const Invocation&) = delete;
        bool Outermost() const { return m_Outer == nullptr; }
        bool gone = false;  // the event was destroyed during this invoke

    private:
        friend class BoundEventBase;
        BoundEventBase* m_Event;  // the event being invoked
        Invocation* m_Outer;      // the invoke this one runs inside, if any
    };

    bool Invoking() const { return m_Invoking != nullptr; }
    // Calls a bound listener's method; one that returns a Routine has it
    // started on the listener's component.
    static void CallListener(const Method& method, Object* target, const MethodArg& arg);
    // Logs an exception that escaped a listener (`target`: a bound
    // listener's component; null for a run-time listener).
    static void ReportListenerException(const Object* target, std::exception_ptr error);

    std::vector<BoundListener> m_Bound;  // listeners bound in content, called first, in order

private:
    Invocation* m_Invoking = nullptr;  // innermost running invoke, if any
};

}  // namespace engine
