#pragma once
// engine::StandaloneInputModule — the module for mouse, touch, keys and pads.
//
// Process, each frame: the update-selected event; touches (each finger's
// press, release, move and drag) or, without touch events, the mouse (left,
// right, middle; scroll to the object under the pointer); then, when the
// event system sends navigation events, a move and then submit and cancel.
// Navigation: axes inside the dead zone (0.6) move nothing; a held
// direction moves once, again after repeatDelay (0.5 s), then
// inputActionsPerSecond (10) times a second, all on unscaled time; a new
// direction moves at once. A press within 0.3 s (unscaled) of the last on
// the same object counts the click on (a double click has clickCount 2).
//
// Hooks, for derived modules: OnBeforePointerDown runs before the pointer
// down is sent; OnPressedObject once the pressed object is known;
// ChooseRelease at release decides between a click, a drop or nothing.
// The module's own rule: a click when released over the pressed object's
// click handler while still eligible, else a drop when a drag is under way
// and there is a drag target, else nothing.

#include <string>

#include "engine/ui/PointerInputModule.h"

namespace engine {

enum class ReleaseAction : int32_t { Nothing = 0, Click = 1, Drop = 2 };

class StandaloneInputModule : public PointerInputModule {
    BD_REFLECT_OBJECT(StandaloneInputModule)
public:
    static constexpr float kDoubleClickSeconds = 0.3f;  // presses closer than this count on
    static constexpr float kMoveDeadZone = 0.6f;        // axes below this move nothing

    std::string m_HorizontalAxis = "Horizontal";  // navigation axis, left and right
    std::string m_VerticalAxis = "Vertical";      // navigation axis, up and down
    std::string m_SubmitButton = "Submit";        // presses the selected object
    std::string m_CancelButton = "Cancel";        // cancels on the selected object
    float m_InputActionsPerSecond = 10.0f;        // repeated moves a second once repeating
    float m_RepeatDelay = 0.5f;                   // held time before moves repeat
    bool m_ForceModuleActive = false;             // active even without input

    void UpdateModule() override;
    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

protected:
    // --- hooks -------------------------------------------------------------
    virtual void OnBeforePointerDown(PointerEventData& data, GameObject* currentOverGo);
    virtual void OnPressedObject(PointerEventData& data, GameObject* pressed);
    virtual ReleaseAction ChooseRelease(const PointerEventData& data, GameObject* currentOverGo,
                                        GameObject* clickHandler);

    // --- steps -------------------------------------------------------------
    // True when touch events were processed (the mouse is then skipped).
    virtual bool ProcessTouchEvents();
    virtual void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
    virtual void ProcessMouseEvent(int id = 0);
    virtual void ProcessMousePress(const ButtonState& button);
    // The press and release shared by touch and mouse.
    virtual void ProcessPress(PointerEventData& data, GameObject* currentOverGo);
    virtual void ProcessRelease(PointerEventData& data, GameObject* currentOverGo, bool pointerLeaves);
    // Navigation: moves, then submit and cancel; true when one was used.
    using PointerInputModule::SendMoveEventToSelectedObject;
    virtual bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject() override;

    Vector2 m_LastMousePosition;   // the mouse at the previous update
    Vector2 m_MousePosition;       // the mouse at this update
    Vector2 m_LastMoveVector;      // the last navigation axes that moved
    float m_PrevActionTime = 0.0f; // unscaled time of the last navigation move
    int m_ConsecutiveMoveCount = 0;  // moves in the same direction in a row
};

}  // namespace engine
