#pragma once
// StandaloneInputModuleCS — the campaign's module for mouse input (on a
// phone the engine presents the first touch as the mouse).
//
// It is the engine's standalone module with the campaign's rules: the
// navigation comes before the mouse, the mouse is processed only in a frame
// in which a button went down or up, the pointer moved or it scrolled, a
// move repeats at m_InputActionsPerSecond from its first, and a release
// that is no click drops on the object under the pointer whenever there is
// a drag target. At the press of an interactable button or toggle it raises
// the click sound (buttonClicked, or negButtonClicked as the button's
// ButtonSoundOverride asks, or nothing) and calls the button's click hooks,
// whether or not the press ends in a click.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/events/BoundEvent.h"
#include "engine/ui/StandaloneInputModule.h"

class StandaloneInputModuleCS : public engine::StandaloneInputModule {
    BD_REFLECT_OBJECT(StandaloneInputModuleCS)
public:
    enum class InputMode : int32_t { Mouse = 0, Buttons = 1 };

    float m_NextAction = 0;                       // unscaled time before which no further move is sent
    bool m_AllowActivationOnMobileDevice = false;  // supported even without a mouse
    engine::BoundEvent<> buttonClicked;           // a press of a button without a sound override
    engine::BoundEvent<> negButtonClicked;        // a press of a button whose override asks for the negative sound

    InputMode inputMode() const { return InputMode::Mouse; }
    bool allowActivationOnMobileDevice() const { return m_AllowActivationOnMobileDevice; }
    void SetAllowActivationOnMobileDevice(bool v) { m_AllowActivationOnMobileDevice = v; }
    float inputActionsPerSecond() const { return m_InputActionsPerSecond; }
    void SetInputActionsPerSecond(float v) { m_InputActionsPerSecond = v; }
    const std::string& horizontalAxis() const { return m_HorizontalAxis; }
    void SetHorizontalAxis(std::string v) { m_HorizontalAxis = std::move(v); }
    const std::string& verticalAxis() const { return m_VerticalAxis; }
    void SetVerticalAxis(std::string v) { m_VerticalAxis = std::move(v); }
    const std::string& submitButton() const { return m_SubmitButton; }
    void SetSubmitButton(std::string v) { m_SubmitButton = std::move(v); }
    const std::string& cancelButton() const { return m_CancelButton; }
    void SetCancelButton(std::string v) { m_CancelButton = std::move(v); }

    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void Process() override;

protected:
    void OnPressedObject(engine::PointerEventData& data, engine::GameObject* pressed) override;
    engine::ReleaseAction ChooseRelease(const engine::PointerEventData& data, engine::GameObject* currentOverGo,
                                        engine::GameObject* clickHandler) override;
    using engine::StandaloneInputModule::SendMoveEventToSelectedObject;
    bool SendMoveEventToSelectedObject() override;
};

void Reflect(engine::EnumBuilder<StandaloneInputModuleCS::InputMode>& e);
