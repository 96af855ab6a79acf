#pragma once
// The two callback records behind Util::ToAction: a stored call that runs
// only while its check object (when it has one) is still alive, so a
// callback that outlives the screen or unit it belongs to does nothing.

#include <functional>

#include "engine/core/object/Object.h"
#include "engine/core/object/Ref.h"

namespace UtilDetail {}

// A callable with all its arguments already bound.
class MultiParameterAction {
public:
    engine::Ref<engine::Object> checkObject;  // object that must be alive for the call, or none
    bool hasCheckObject = false;              // a check object was given
    std::function<void()> action;             // the callable with its arguments bound in order

    void Invoke() const {
        if (hasCheckObject && !checkObject) return;
        if (action) action();
    }
};

// A callable of one argument with that argument.
template <class T1>
class GenericParameterAction {
public:
    engine::Ref<engine::Object> checkObject;  // object that must be alive for the call, or none
    bool hasCheckObject = false;              // a check object was given
    std::function<void(T1)> action;           // the callable
    T1 p1{};                                  // its argument

    void Invoke() const {
        if (hasCheckObject && !checkObject) return;
        if (action) action(p1);
    }
};
