/*
 * Keeps the input state of one Application and advances it once a frame. Queue checks incoming
 * events against the state that the events before them will leave, and stores them; OnFrameStart
 * later applies as many as one frame may show. ReadAxis and ReadButton then combine the key,
 * pointer and pad state with the named axes in m_Settings. Some containers go by index and must
 * change together: touches with m_TouchTimes, and the axes with m_AxisValue and m_AxisRawKeys.
 */
#include "engine/input/InputModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/time/Time.h"
#include "engine/io/Folders.h"

namespace engine {

namespace {

int32_t KeySlot(KeyCode key) { return static_cast<int32_t>(key); }
// Slot 0 is not a key, and the upper bound keeps the code a legal index into bitsets of kKeySlots
// bits.
bool ValidKey(int32_t key) { return key > 0 && key < InputModule::kKeySlots; }
bool IsMouseKey(int32_t key) {
    return key >= KeySlot(KeyCode::Mouse0) && key <= KeySlot(KeyCode::Mouse2);
}

// Never overshoots for a step of 0 or more: from 0.9 towards 1 with a step of 0.3 the remaining
// 0.1 is within the step, so exactly 1 is returned; from 0.2 the result is 0.5.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// A bad project file is logged and replaced by the defaults, so the game still has its axes.
// SetSettings receives a copy of m_Settings and moves it back in; the call is needed to size the
// per-axis arrays. The back key is taken here as well, so that a module created in the middle of a
// frame still shows a press from that frame.
InputModule::InputModule() : EngineModule(ModuleOrder::Input) {
    std::string error;
    const std::string path = (Folders::ContentRoot() / "config" / "project.json").string();
    if (!m_Settings.LoadFile(path, error)) {
        Log::Error("input: " + error + "; the default axes are used");
        m_Settings = InputSettings::Defaults();
    }
    SetSettings(m_Settings);
    if (Application::backKeyDown()) TakeBackKey();
}

InputModule* InputModule::Find() { return Application::GetModule<InputModule>(); }

// Creates the module on first use. An InvalidOperationException from AddModule becomes null, as
// does having no Application or one that has quit, so callers must be ready for null.
InputModule* InputModule::Obtain() {
    if (InputModule* m = Find()) return m;
    Application* app = Application::Current();
    if (!app || Application::hasQuit()) return nullptr;
    try {
        return &app->AddModule<InputModule>();
    } catch (const InvalidOperationException&) {
        return nullptr;  // the Application is ending
    }
}

// Gives both per-axis arrays one zero per axis. UpdateAxes and ReadAxis index them by the axis's
// place in m_Settings.axes, so a change to that list has to end with this call.
void InputModule::SetSettings(InputSettings settings) {
    m_Settings = std::move(settings);
    m_AxisValue.assign(m_Settings.axes.size(), 0.0f);
    m_AxisRawKeys.assign(m_Settings.axes.size(), 0.0f);
}

// The order matters. Settle clears last frame's marks first, because whatever sets down, up or a
// delta afterwards belongs to the new frame. The back key goes before the queue, so a queued
// change of Escape finds the key already changed and waits. SimulateMouse needs the touches the
// queue just began or ended, and UpdateAxes comes last to see every key held by then.
void InputModule::OnFrameStart() {
    Settle();
    TakeBackKey();
    ApplyQueue();
    SimulateMouse();
    UpdateAxes(Time::unscaledDeltaTime());
}

void InputModule::Settle() {
    // Drops fingers that the last frame showed as Ended or Canceled. After an erase i stays put,
    // since the next touch has moved into its place, and m_TouchTimes loses the same index.
    for (size_t i = 0; i < touches.size();) {
        if (touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Canceled) {
            touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
            m_TouchTimes.erase(m_TouchTimes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        touches[i].phase = TouchPhase::Stationary;
        touches[i].deltaPosition = Vector2();
        ++i;
    }
    const double now = Time::unscaledTime();
    // Time since the finger last moved or went down: with the last change at 1.0 s and now at 1.5
    // s it reads 0.5. It is taken before the queue runs, so a move applied this frame still
    // reports the gap before it.
    for (size_t i = 0; i < touches.size(); ++i)
        touches[i].deltaTime = static_cast<float>(now - m_TouchTimes[i].lastChange);
    std::erase_if(m_Taps, [now](const TapMark& t) { return now - t.time > kTapSeconds; });
    down.reset();
    up.reset();
    m_ChangedKeys.reset();
    m_ChangedFingers.clear();
    m_PointerChanged = false;
    mouseDelta = Vector2();
    scrollDelta = Vector2();
    inputString.clear();
    // Releases an Escape that the back key pressed in an earlier frame. This must follow
    // up.reset(), or the release would be wiped before the game could see it.
    if (m_BackKeyHeld && m_FrameTaken != static_cast<uint64_t>(Time::frameCount())) {
        m_BackKeyHeld = false;
        ReleaseKeyNow(KeySlot(KeyCode::Escape));
    }
}

void InputModule::TakeBackKey() {
    // m_FrameTaken makes one back press count once, however often this runs in the same frame.
    if (!Application::backKeyDown() || m_FrameTaken == static_cast<uint64_t>(Time::frameCount())) return;
    m_FrameTaken = static_cast<uint64_t>(Time::frameCount());
    if (held[KeySlot(KeyCode::Escape)]) return;  // already held by a driver
    // Set only when the press is the module's own, so that Settle does not release an Escape the
    // driver holds.
    m_BackKeyHeld = true;
    PressKeyNow(KeySlot(KeyCode::Escape));
}

// Does nothing when the key is already held, so down marks real changes only. m_ChangedKeys makes
// a queued second change of the key wait, and m_PointerChanged does the same for later pointer
// moves.
void InputModule::PressKeyNow(int32_t key) {
    if (held[key]) return;
    held.set(key);
    down.set(key);
    m_ChangedKeys.set(key);
    if (IsMouseKey(key)) m_PointerChanged = true;
}

void InputModule::ReleaseKeyNow(int32_t key) {
    if (!held[key]) return;
    held.reset(key);
    up.set(key);
    m_ChangedKeys.set(key);
    if (IsMouseKey(key)) m_PointerChanged = true;
}

// Stops at the first event Apply refuses, to keep the order. With A down, A up, B down queued, one
// frame shows A going down; the next shows A going up and B going down.
void InputModule::ApplyQueue() {
    size_t applied = 0;
    while (applied < m_Queue.size() && Apply(m_Queue[applied])) ++applied;
    m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(applied));
}

// False leaves the event, and with it the rest of the queue, for the next frame; true means it is
// used up.
bool InputModule::Apply(const Event& e) {
    const double now = Time::unscaledTime();
    auto findTouch = [this](int32_t finger) -> size_t {
        for (size_t i = 0; i < touches.size(); ++i)
            if (touches[i].fingerId == finger) return i;
        return touches.size();
    };
    switch (e.kind) {
        case EventKind::TouchBegin: {
            if (m_ChangedFingers.count(e.id)) return false;
            Touch t;
            t.fingerId = e.id;
            t.position = e.position;
            t.type = e.type;
            t.phase = TouchPhase::Began;
            t.tapCount = 1;
            // A recent tap near enough carries its count on: a mark of 1 makes this touch tap 2.
            // If several marks are near, the last in the list decides.
            for (const TapMark& mark : m_Taps)
                if (Vector2::Distance(mark.position, e.position) <= kTapPixels) t.tapCount = mark.count + 1;
            touches.push_back(t);
            m_TouchTimes.push_back({now});
            m_ChangedFingers.insert(e.id);
            return true;
        }
        case EventKind::TouchMove:
        case EventKind::TouchEnd:
        case EventKind::TouchCancel: {
            if (m_ChangedFingers.count(e.id)) return false;
            const size_t i = findTouch(e.id);
            if (i == touches.size()) return true;  // checked when queued; nothing to do
            Touch& t = touches[i];
            const Vector2 to = e.hasPosition ? e.position : t.position;
            // Moves add up within a frame: x going 10, 15, 12 gives 5 and then -3, so the delta is
            // 2. A move does not enter the finger in m_ChangedFingers, so several moves and a
            // final lift can share a frame.
            t.deltaPosition = t.deltaPosition + (to - t.position);
            if (!(to == t.position) || e.kind != EventKind::TouchMove) m_TouchTimes[i].lastChange = now;
            t.position = to;
            if (e.kind == EventKind::TouchMove) {
                if (!(t.deltaPosition == Vector2())) t.phase = TouchPhase::Moved;
            } else {
                t.phase = e.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
                m_ChangedFingers.insert(e.id);
                if (e.kind == EventKind::TouchEnd) {
                    // The new mark replaces those around it, so a run of taps at one spot keeps a
                    // single mark with the current count.
                    std::erase_if(m_Taps, [&](const TapMark& m) {
                        return Vector2::Distance(m.position, to) <= kTapPixels;
                    });
                    m_Taps.push_back({to, now, t.tapCount});
                }
            }
            return true;
        }
        case EventKind::MouseMove:
            if (m_PointerChanged) return false;
            mouseDelta = mouseDelta + (e.position - mousePosition);
            mousePosition = e.position;
            return true;
        case EventKind::Scroll:
            scrollDelta = scrollDelta + e.position;
            return true;
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            if (m_ChangedKeys[e.id]) return false;
            if (e.kind == EventKind::KeyDown)
                PressKeyNow(e.id);
            else
                ReleaseKeyNow(e.id);
            return true;
        case EventKind::AxisRaw:
            m_PadRaw[e.text] = e.value;
            return true;
        case EventKind::Text:
            inputString += e.text;
            return true;
        case EventKind::MousePresent: mousePresent = e.flag; return true;
        case EventKind::TouchSupported: touchSupported = e.flag; return true;
    }
    return true;
}

void InputModule::SimulateMouse() {
    const bool on = simulateMouse.value_or(Application::platform() == RuntimePlatform::Android);
    if (!on) {
        m_SimulatedFinger.reset();
        return;
    }
    const int32_t button = KeySlot(KeyCode::Mouse0);
    if (!m_SimulatedFinger) {
        // A finger is adopted only in the frame it begins, so one already down when the followed
        // finger lifts does not take over the pointer.
        for (const Touch& t : touches)
            if (t.phase == TouchPhase::Began) {
                m_SimulatedFinger = t.fingerId;
                break;
            }
        if (!m_SimulatedFinger) return;
    }
    const auto it = std::find_if(touches.begin(), touches.end(),
                                 [&](const Touch& t) { return t.fingerId == *m_SimulatedFinger; });
    if (it == touches.end()) {
        m_SimulatedFinger.reset();
        return;
    }
    // Measured from where the pointer already is, so it adds to a mouse move from the queue: 0 to
    // 30 by mouse, then 50 by finger, gives 30 + 20 = 50.
    mouseDelta = mouseDelta + (it->position - mousePosition);
    mousePosition = it->position;
    if (it->phase == TouchPhase::Began) {
        // A press the driver also made this frame stays one press.
        if (!held[button]) PressKeyNow(button);
    } else if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
        ReleaseKeyNow(button);
        m_SimulatedFinger.reset();
    }
}

void InputModule::UpdateAxes(float dt) {
    for (size_t i = 0; i < m_Settings.axes.size(); ++i) {
        const InputAxis& a = m_Settings.axes[i];
        if (a.kind != InputAxisKind::Keys) continue;
        auto isHeld = [this](KeyCode k) { return k != KeyCode::None && held[KeySlot(k)]; };
        const bool pos = isHeld(a.positive) || isHeld(a.altPositive);
        const bool neg = isHeld(a.negative) || isHeld(a.altNegative);
        // Opposite keys held together cancel out to 0, the same target as no key at all.
        const float target = pos == neg ? 0.0f : (pos ? 1.0f : -1.0f);
        m_AxisRawKeys[i] = target;
        float& v = m_AxisValue[i];
        if (target != 0.0f) {
            // With v at 0.8 and a target of -1 the product is negative, so v restarts at 0 instead
            // of first sliding down from 0.8.
            if (a.snap && v * target < 0.0f) v = 0.0f;
            v = MoveTowards(v, target, a.sensitivity * dt);
        } else {
            v = MoveTowards(v, 0.0f, a.gravity * dt);
        }
    }
}

bool InputModule::AxisKnown(std::string_view name) const {
    for (const InputAxis& a : m_Settings.axes)
        if (a.name == name) return true;
    return false;
}

void InputModule::ReportUnknown(std::string_view name, const char* what) {
    // Axis and button lookups share m_Reported, so a name is logged once even if it is asked for
    // as both.
    if (m_Reported.count(name)) return;
    m_Reported.emplace(name);
    Log::Error(std::string("input: ") + what + " \"" + std::string(name) + "\" is not set up in config/project.json");
}

// Weighs each entry of the name; on equal magnitudes the first in file order stays. Dead zone and
// inversion apply per entry, before that comparison.
bool InputModule::ReadAxis(std::string_view name, bool raw, float& value) {
    bool known = false;
    float best = 0.0f;
    auto consider = [&best](float v) {
        if (std::fabs(v) > std::fabs(best)) best = v;
    };
    float pad = 0.0f;
    if (auto it = m_PadRaw.find(name); it != m_PadRaw.end()) pad = it->second;
    for (size_t i = 0; i < m_Settings.axes.size(); ++i) {
        const InputAxis& a = m_Settings.axes[i];
        if (a.name != name) continue;
        known = true;
        float v = 0.0f;
        switch (a.kind) {
            case InputAxisKind::Keys: {
                const float keys = raw ? m_AxisRawKeys[i] : m_AxisValue[i];
                // The pad's value goes in unsmoothed, whether raw is set or not. It has to be
                // strictly larger: a pad at 0.4 loses to keys at 0.6 but beats keys at 0.2.
                v = std::fabs(pad) > std::fabs(keys) ? pad : keys;
                break;
            }
            case InputAxisKind::MouseX: v = mouseDelta.x * a.sensitivity; break;
            case InputAxisKind::MouseY: v = mouseDelta.y * a.sensitivity; break;
        }
        if (std::fabs(v) < a.dead) v = 0.0f;
        if (a.invert) v = -v;
        consider(v);
    }
    if (!known) {
        ReportUnknown(name, "axis");
        value = 0.0f;
        return false;
    }
    value = best;
    return true;
}

// A name whose entries have no keys, such as a default mouse axis, is known and reads false
// without an error.
bool InputModule::ReadButton(std::string_view name, ButtonRead what) {
    bool known = false;
    bool result = false;
    const std::bitset<kKeySlots>& bits = what == ButtonRead::Held ? held : what == ButtonRead::Down ? down : up;
    for (const InputAxis& a : m_Settings.axes) {
        if (a.name != name) continue;
        known = true;
        for (KeyCode k : {a.negative, a.positive, a.altNegative, a.altPositive})
            if (k != KeyCode::None && bits[KeySlot(k)]) result = true;
    }
    if (!known) ReportUnknown(name, "button");
    return result;
}

// m_ScriptFingers and m_ScriptKeys hold the driver's state as it will be after the whole queue,
// not what Input shows now. So begin, end, begin for one finger can be queued in a row: each step
// finds what the one before it left.
bool InputModule::Queue(Event e) {
    auto refuse = [](const std::string& why) {
        Log::Error("input: " + why + "; the event is dropped");
        return false;
    };
    auto finite = [](Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    const std::string finger = "finger " + std::to_string(e.id);
    switch (e.kind) {
        case EventKind::TouchBegin:
            if (!finite(e.position)) return refuse(finger + " began at a position that is not a number");
            if (m_ScriptFingers.count(e.id)) return refuse(finger + " began again while it is down");
            m_ScriptFingers.insert(e.id);
            break;
        case EventKind::TouchMove:
        case EventKind::TouchEnd:
        case EventKind::TouchCancel:
            if (e.hasPosition && !finite(e.position))
                return refuse(finger + " moved to a position that is not a number");
            if (!m_ScriptFingers.count(e.id))
                return refuse(finger + (e.kind == EventKind::TouchMove ? " moved" : " ended") + " but is not down");
            if (e.kind != EventKind::TouchMove) m_ScriptFingers.erase(e.id);
            break;
        case EventKind::MouseMove:
            if (!finite(e.position)) return refuse("the mouse moved to a position that is not a number");
            break;
        case EventKind::Scroll:
            if (!finite(e.position)) return refuse("a scroll that is not a number");
            break;
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            if (!ValidKey(e.id)) return refuse("key code " + std::to_string(e.id) + " is not a key");
            // A press of a held key or a release of a free one changes nothing.
            if (m_ScriptKeys[e.id] == (e.kind == EventKind::KeyDown)) return true;
            m_ScriptKeys[e.id] = e.kind == EventKind::KeyDown;
            break;
        case EventKind::AxisRaw:
            if (!std::isfinite(e.value)) return refuse("axis \"" + e.text + "\" set to a value that is not a number");
            if (!AxisKnown(e.text)) {
                ReportUnknown(e.text, "axis");
                return false;
            }
            // Clamping follows the finite test, so a NaN never gets here; 1.5 is stored as 1.
            e.value = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case EventKind::Text:
        case EventKind::MousePresent:
        case EventKind::TouchSupported:
            break;
    }
    m_Queue.push_back(std::move(e));
    return true;
}

}  // namespace engine
