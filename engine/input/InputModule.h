#pragma once
// engine::InputModule — the input state of one Application, at the frame's
// start (ModuleOrder::Input).
//
// Input reads this module's state and InputDriver queues into it; the first
// of them to be used adds it to the current Application, so nothing of it
// is process-wide and a test's Application starts with no keys held. Its
// settings (the named axes) are read from <content root>/config/project.json
// when it is made; a malformed file is logged and the defaults are used.
//
// At each frame start, in this order:
//   1. what changed in the last frame settles: ended and canceled touches
//      go, the others become Stationary with no delta; down and up flags,
//      the scroll and the typed text clear; the back key that went down in
//      the last frame goes up;
//   2. a back key press that lands in this frame presses Escape;
//   3. queued events apply, up to the first that would change something a
//      second time in this frame (InputDriver.h);
//   4. with simulateMouseWithTouches, the first finger down drives mouse
//      button 0 and the pointer;
//   5. the axes move by this frame's unscaled time.
//
// A module made in the middle of a frame whose back key landed takes it at
// once, so a reader that makes the module still sees Escape go down.

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app/EngineModule.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputModule final : public EngineModule {
public:
    InputModule();

    // The current Application's module, or null.
    static InputModule* Find();
    // The current Application's module, added when it has none; null when no
    // Application lives or it is ending.
    static InputModule* Obtain();

    void OnFrameStart() override;

    // Replaces the axes (tests; the project file's are read at creation).
    void SetSettings(InputSettings settings);
    const InputSettings& settings() const { return m_Settings; }

    // --- the frame's state (Input reads these) ---------------------------
    static constexpr int kKeySlots = 512;  // key codes are below this
    static constexpr float kTapSeconds = 0.5f;  // a tap within this of the last one at its place counts on
    static constexpr float kTapPixels = 40.0f;  // ... and this near it

    std::vector<Touch> touches;              // in the order they went down
    Vector2 mousePosition;                   // pointer, screen pixels
    Vector2 mouseDelta;                      // pointer moved since the last frame
    Vector2 scrollDelta;                     // wheel this frame
    std::bitset<kKeySlots> held, down, up;   // keys; mouse buttons as Mouse0-Mouse2
    std::string inputString;                 // text typed this frame
    std::optional<bool> mousePresent;        // set by a driver; unset: from the platform
    std::optional<bool> touchSupported;      // set by a driver; unset: from the platform
    std::optional<bool> simulateMouse;       // set by the game; unset: from the platform
    CursorLockMode cursorLock = CursorLockMode::None;  // Cursor's lock, as set
    bool cursorVisible = true;                         // Cursor's visibility, as set

    // Axis values by name (largest magnitude of its entries); false for an
    // unknown name (logged once).
    bool ReadAxis(std::string_view name, bool raw, float& value);
    // Button state by name from every key of its entries, negative and positive.
    enum class ButtonRead { Held, Down, Up };
    bool ReadButton(std::string_view name, ButtonRead what);

    // --- queueing (InputDriver) -------------------------------------------
    enum class EventKind : uint8_t {
        TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseMove, Scroll, KeyDown, KeyUp, AxisRaw, Text,
        MousePresent, TouchSupported,
    };
    struct Event {
        EventKind kind = EventKind::Text;  // what happened
        int32_t id = 0;          // finger id, or key code
        Vector2 position;        // touch or pointer position, or scroll delta
        bool hasPosition = true; // an end where the finger last was: false
        TouchType type = TouchType::Direct;  // kind of touch that began
        float value = 0.0f;      // raw axis value
        bool flag = false;       // mouse present / touch supported
        std::string text;        // typed text, or axis name
    };
    bool Queue(Event event);
    size_t pendingCount() const { return m_Queue.size(); }
    bool AxisKnown(std::string_view name) const;
    void ReportUnknown(std::string_view name, const char* what);

private:
    void Settle();
    void ApplyQueue();
    bool Apply(const Event& e);  // false: the event waits for the next frame
    void SimulateMouse();
    void UpdateAxes(float dt);
    void PressKeyNow(int32_t key);
    void ReleaseKeyNow(int32_t key);
    void TakeBackKey();

    struct TouchTimes {
        double lastChange = 0;  // unscaled time the touch last changed
    };
    struct TapMark {
        Vector2 position;       // where a finger last lifted
        double time = 0;        // when
        int32_t count = 0;      // its tap count
    };

    InputSettings m_Settings;                   // named axes
    std::vector<float> m_AxisValue;             // smoothed value per axis entry
    std::vector<float> m_AxisRawKeys;           // -1, 0 or 1 per axis entry this frame
    std::map<std::string, float, std::less<>> m_PadRaw;  // raw pad value by axis name
    std::vector<TouchTimes> m_TouchTimes;       // beside `touches`
    std::vector<TapMark> m_Taps;                // recent lifts, for tap counts
    std::vector<Event> m_Queue;                 // queued, not yet applied
    std::set<int32_t> m_ScriptFingers;          // fingers down once the queue has applied
    std::bitset<kKeySlots> m_ScriptKeys;        // keys held once the queue has applied
    std::set<std::string, std::less<>> m_Reported;  // unknown names already logged
    std::set<int32_t> m_ChangedFingers;         // fingers that changed phase this frame
    std::bitset<kKeySlots> m_ChangedKeys;       // keys that went down or up this frame
    bool m_PointerChanged = false;              // a mouse button changed this frame
    std::optional<int32_t> m_SimulatedFinger;   // the finger driving mouse button 0
    bool m_BackKeyHeld = false;                 // Escape is held by a back key press
    bool m_BackKeyTaken = false;                // this frame's back key press applied
    uint64_t m_FrameTaken = UINT64_MAX;         // frame whose back key was taken
};

}  // namespace engine
