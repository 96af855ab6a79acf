#pragma once
// AutoDestroy — destroys its object a set time after it starts.
//
// The delay is taken when the component starts, just before its first
// frame, not when it is created: code that copies an effect template and
// writes `delayDestroyTime` on the fresh copy in the same frame gets its
// own delay, not the template's.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class AutoDestroy : public engine::Component {
    BD_REFLECT_OBJECT(AutoDestroy)
public:
    float delayDestroyTime = 0.0f;  // seconds of scaled game time from the start to the destruction

    void OnStarted() override;
};
