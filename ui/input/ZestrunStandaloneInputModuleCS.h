#pragma once
// Zestrun::StandaloneInputModuleCS — the arena's module: every touch that is
// not indirect first, the mouse only when there are no touches at all.
//
// Beyond the engine's standalone module it adds, at each press: the touch
// effect at the press point (before pointer down), and at the press of an
// interactable button or toggle the click sound (the entry of buttonClicked
// that the button's Zestrun::ButtonSoundOverride names, Positive without
// one; an index past the list plays nothing), the click hooks and, for a
// Zestrun::ButtonLongPressFunction, the long-press ring. A press held longer
// than m_LongPressWaitTime (unscaled) neither clicks nor drops, on any
// object; over a long-press button it runs the button's long-press action
// instead. The ring fills over m_LongPressWaitTime of game time and is
// hidden at every press and release; the module hosts its routine.

#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "ui/input/ZestrunTouchEffectFunction.h"

namespace Zestrun {

class StandaloneInputModuleCS : public engine::StandaloneInputModule {
    BD_REFLECT_OBJECT(StandaloneInputModuleCS)
public:
    engine::Ref<engine::Image> m_LongPressLoadingImage;    // the ring (a filled image); hidden unless a press is held
    float m_LongPressWaitTime = 1.0f;                      // seconds a press is held to count as long
    engine::Ref<TouchEffectFunction> m_TouchEffectFunc;    // the touch effect; none: no effect
    engine::RoutineHandle m_PlayLoadingAnimRoutine;        // the running ring animation, if any
    std::vector<engine::BoundEvent<>> buttonClicked;       // click-sound events by ButtonSoundEnum

    bool ShouldActivateModule() const override;
    void Process() override;

    // The operations the click-sound events bind to.
    void PlayConfirmSFX();
    void PlayCancelSFX();

protected:
    void ProcessPress(engine::PointerEventData& data, engine::GameObject* currentOverGo) override;
    void ProcessRelease(engine::PointerEventData& data, engine::GameObject* currentOverGo, bool pointerLeaves) override;
    void OnBeforePointerDown(engine::PointerEventData& data, engine::GameObject* currentOverGo) override;
    void OnPressedObject(engine::PointerEventData& data, engine::GameObject* pressed) override;
    engine::ReleaseAction ChooseRelease(const engine::PointerEventData& data, engine::GameObject* currentOverGo,
                                        engine::GameObject* clickHandler) override;
    using engine::StandaloneInputModule::SendMoveEventToSelectedObject;
    bool SendMoveEventToSelectedObject() override;

private:
    void HideRing();
    engine::Routine PlayLoadingAnim(engine::Vector3 point);
};

}  // namespace Zestrun
