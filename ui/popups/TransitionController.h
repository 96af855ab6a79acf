#pragma once
// TransitionController — base of screens that accept a transition
// parameter. The transition manager sets m_TransitionParam just before the
// screen is shown; the screen reads it and clears it itself.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "ui/popups/TransitionParam.h"

class TransitionController : public engine::Component {
    BD_REFLECT_OBJECT(TransitionController)
public:
    TransitionParamPtr m_TransitionParam;  // the pending parameter, or none

    // Abstract: each screen derives its own controller.
    ~TransitionController() override = 0;
};
