#pragma once
// TouchInputModuleCS — the campaign's module for touches. Every touch (the
// indirect ones too) goes through the press, release, move and drag steps;
// on a device without touch input the left mouse button is faked as one
// touch. The press of an interactable button or toggle raises the same
// click sounds and hooks as StandaloneInputModuleCS.

#include <string>

#include "engine/core/events/BoundEvent.h"
#include "engine/ui/StandaloneInputModule.h"

class TouchInputModuleCS : public engine::StandaloneInputModule {
    BD_REFLECT_OBJECT(TouchInputModuleCS)
public:
    bool m_AllowActivationOnStandalone = false;  // supported even without touch input
    engine::BoundEvent<> buttonClicked;          // a press of a button without a sound override
    engine::BoundEvent<> negButtonClicked;       // a press of a button whose override asks for the negative sound

    bool allowActivationOnStandalone() const { return m_AllowActivationOnStandalone; }
    void SetAllowActivationOnStandalone(bool v) { m_AllowActivationOnStandalone = v; }

    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override {}  // the pointer base's activation: it changes no selection
    void Process() override;

    // "Input: Touch" and one line per tracked touch, or "Input: Faked" and
    // the faked pointer's line.
    std::string ToString() const;

protected:
    void OnPressedObject(engine::PointerEventData& data, engine::GameObject* pressed) override;
    engine::ReleaseAction ChooseRelease(const engine::PointerEventData& data, engine::GameObject* currentOverGo,
                                        engine::GameObject* clickHandler) override;

private:
    static bool UseFakeInput();
    void FakeTouches();
    void ProcessAllTouches();
};
