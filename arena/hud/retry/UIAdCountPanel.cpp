/*
 * Counts down on a routine and hands over to a stored action at the end. SetupTime keeps the
 * action and starts SecondCountDown, which writes the remaining time and waits between steps. Both
 * share the action and the routine handle, so the order in which these are cleared matters.
 */
#include "arena/hud/retry/UIAdCountPanel.h"

#include <string>
#include <utility>

#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/ZestrunTextResLang.h"

BD_REGISTER_TYPE(Zestrun::UIAdCountPanel)

namespace Zestrun {

void UIAdCountPanel::Reflect(engine::TypeBuilder<UIAdCountPanel>& type) {
    type.Base<engine::Component>().Field("m_TimeCountText", &UIAdCountPanel::m_TimeCountText);
}

void UIAdCountPanel::SetupTime(float adTime, std::function<void()> endCountDownFunction) {
    m_EndCountDownFunction = std::move(endCountDownFunction);
    gameObject()->SetActive(true);
    // Without this stop two routines would write the same text, and the older one would take the
    // new action too early.
    if (countDownRoutine) StopRoutine(countDownRoutine);
    countDownRoutine = StartRoutine(SecondCountDown(adTime));
}

engine::Routine UIAdCountPanel::SecondCountDown(float adTime) {
    // A start of 2.5 shows 2.5, 1.5 and 0.5 and waits three times; 0 or less shows no number and
    // goes straight to the end.
    for (float t = adTime; t > 0; t -= 1) {
        if (m_TimeCountText) {
            const std::string format = TextResLang::get(TextResGroupEnum::Text, 14).value_or("{0}");
            m_TimeCountText->SetText(CompositeFormat::Format(format, t));
        }
        co_yield engine::WaitForSecondsRealtime{1};
    }
    // Cleared before the action runs, so that a SetupTime called from it does not try to stop the
    // routine it is running in.
    countDownRoutine = {};
    // Hiding ends this routine after this step; the action may start a new
    // countdown, which shows the panel again.
    gameObject()->SetActive(false);
    // Moved out and emptied before the call, so an action that calls SetupTime can store its
    // successor without having it wiped afterwards.
    std::function<void()> action = std::move(m_EndCountDownFunction);
    m_EndCountDownFunction = nullptr;
    if (action) action();
}

}  // namespace Zestrun
