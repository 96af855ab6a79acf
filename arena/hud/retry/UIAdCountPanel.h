#pragma once
// Zestrun::UIAdCountPanel — a visible countdown that runs an action at its
// end. SetupTime(t, action) keeps the action, shows the panel and
// (re)starts the count from t: text 14 of group Text with the seconds
// left, once a second of real time, t, t-1, ... down to the last value
// above 0; then the panel hides and the action runs. Starting again
// replaces the action, so the first one never runs; there is no other way
// to cancel.

#include <functional>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class UIAdCountPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIAdCountPanel)
public:
    engine::Ref<engine::UIText> m_TimeCountText;
    std::function<void()> m_EndCountDownFunction;  // what runs at the end, or none
    engine::RoutineHandle countDownRoutine;        // the running countdown, or none

    void SetupTime(float adTime, std::function<void()> endCountDownFunction);

protected:
    void OnDestroyed() override { m_EndCountDownFunction = nullptr; }

private:
    engine::Routine SecondCountDown(float adTime);
};

}  // namespace Zestrun
