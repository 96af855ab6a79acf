/*
 * Plays a fixed input script and logs what comes back. OnFrame counts frames and feeds InputDriver
 * at set counts; the input system then calls the handlers bound in the scene, which write to the
 * log. The steps build on one another, since the mouse stays where an earlier step left it. Near
 * the end, one step reads back the recorded sounds, the Java bridge calls and the UI settings.
 */
#include "InputDemo.h"

#include <cstdio>
#include <string>

#include "engine/android/AndroidJava.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/app/Log.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/EventSystem.h"
#include "ui/input/ZestrunButtonLongPressFunction.h"

BD_REGISTER_TYPE(InputDemo)

void InputDemo::Reflect(engine::TypeBuilder<InputDemo>& type) {
    // The handlers are registered by name beside the fields because the scene binds its events to
    // them; no code here joins those events.
    type.Base<engine::Component>()
        .Field("m_CampaignSystem", &InputDemo::m_CampaignSystem)
        .Field("m_ArenaSystem", &InputDemo::m_ArenaSystem)
        .Field("m_ArenaButton", &InputDemo::m_ArenaButton)
        .Field("m_Source", &InputDemo::m_Source)
        .Field("m_NegativeClip", &InputDemo::m_NegativeClip)
        .Field("m_Scaler", &InputDemo::m_Scaler)
        .Method("StickPressed", &InputDemo::StickPressed)
        .Method("StickReleased", &InputDemo::StickReleased)
        .Method("StickValue", &InputDemo::StickValue)
        .Method("StickQuickDrag", &InputDemo::StickQuickDrag)
        .Method("PadValue", &InputDemo::PadValue)
        .Method("PlayNegativeClick", &InputDemo::PlayNegativeClick);
}

namespace {

// Rounds to two decimals for the log: 0.7071 reads 0.71.
std::string Pair(engine::Vector2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

// Screen points of the demo's controls (an overlay canvas on 1280 x 720).
constexpr engine::Vector2 kStick{240, 200};
constexpr engine::Vector2 kBackButton{640, 600};
constexpr engine::Vector2 kArenaButton{1000, 360};

}  // namespace

void InputDemo::OnStarted() {
    // The reference may be unset and the button may lack the function; either way the long press
    // then logs nothing from here.
    if (m_ArenaButton) {
        if (auto* f = m_ArenaButton->GetComponent<Zestrun::ButtonLongPressFunction>())
            f->m_LongPressFunction = [] { engine::Log::Info("arena: long press Hold"); };
    }
}

void InputDemo::StickPressed() { engine::Log::Info("stick: OnPressed"); }
void InputDemo::StickReleased() { engine::Log::Info("stick: OnReleased"); }
void InputDemo::StickQuickDrag(engine::Vector2 value) {
    (void)value;
    engine::Log::Info("stick: OnQuickDrag");
}
void InputDemo::StickValue(engine::Vector2 value) {
    // Only changes are told: a held stick repeats its value every frame.
    if (value.x == m_LastStick.x && value.y == m_LastStick.y) return;
    // Compared unrounded, so two lines in a row can read the same. The start value of (-9, -9)
    // lets a first (0, 0) through as a change.
    m_LastStick = value;
    engine::Log::Info("stick: value " + Pair(value));
}
void InputDemo::PadValue(engine::Vector2 value) { engine::Log::Info("pad: " + Pair(value)); }
void InputDemo::PlayNegativeClick() {
    if (m_Source && m_NegativeClip) m_Source->PlayOneShot(m_NegativeClip.Get());
}

void InputDemo::OnFrame() {
    using engine::InputDriver;
    // Counted before the switch, so the first call is frame 1.
    ++m_Frame;
    switch (m_Frame) {
        // A slow drag of the stick to the right and up, then its release.
        case 10: InputDriver::MoveMouse(kStick); break;
        // One frame after the move, so the pointer is already over the stick when the button goes
        // down.
        case 11: InputDriver::PressMouseButton(0); break;
        case 13: InputDriver::MoveMouse(kStick + engine::Vector2(80, 0)); break;
        case 20: InputDriver::MoveMouse(kStick + engine::Vector2(60, 60)); break;
        case 30: InputDriver::ReleaseMouseButton(0); break;
        // A flick: pressed, thrown and let go within 0.1 s.
        case 40: InputDriver::PressMouseButton(0); break;
        // The press at 40 falls where frame 20 left the mouse, kStick + (60, 60) = (300, 260).
        // This move goes to (160, 200), a throw of 140 to the left and 60 down.
        case 41: InputDriver::MoveMouse(kStick + engine::Vector2(-80, 0)); break;
        case 42: InputDriver::ReleaseMouseButton(0); break;
        // The back button: the negative click and the reporting hook.
        case 60: InputDriver::MoveMouse(kBackButton); break;
        case 61: InputDriver::PressMouseButton(0); break;
        case 63: InputDriver::ReleaseMouseButton(0); break;
        // The game pad's stick, pushed and let go.
        case 80: InputDriver::SetAxisRaw("Horizontal", 0.5f); break;
        case 82: InputDriver::SetAxisRaw("Horizontal", 1.0f); break;
        case 84: InputDriver::SetAxisRaw("Horizontal", 0.0f); break;
        // The arena's event system takes over; a press held 1.5 s.
        case 100:
            // The campaign system goes off before the arena's comes on, so the two are not active
            // together.
            if (m_CampaignSystem) m_CampaignSystem->SetActive(false);
            if (m_ArenaSystem) m_ArenaSystem->SetActive(true);
            break;
        case 102: InputDriver::MoveMouse(kArenaButton); break;
        case 104: InputDriver::PressMouseButton(0); break;
        // 90 frames after the press, which is 1.5 s at 60 frames a second.
        case 194: InputDriver::ReleaseMouseButton(0); break;
        case 300: {
            for (const engine::AudioRecord& r : engine::AudioRecorder::records())
                if (r.oneShot()) engine::Log::Info("audio: one-shot " + r.clip);
            for (const engine::AndroidCall& call : engine::AndroidBridge::Calls()) {
                // Other bridge calls are passed over, and a call whose first two arguments are not
                // both strings is skipped below.
                if (call.method != "customEventFlow" || call.args.size() < 2) continue;
                const auto* id = std::get_if<std::string>(&call.args[0]);
                const auto* name = std::get_if<std::string>(&call.args[1]);
                if (id && name) engine::Log::Info("hook: " + *id + " " + *name);
            }
            const engine::EventSystem* es = engine::EventSystem::current();
            // -1 means there is no current event system.
            engine::Log::Info("drag threshold: " + std::to_string(es ? es->pixelDragThreshold() : -1));
            if (m_Scaler)
                engine::Log::Info("scaler match: " + std::to_string(static_cast<int>(m_Scaler->m_MatchWidthOrHeight)));
            break;
        }
        default: break;
    }
}
