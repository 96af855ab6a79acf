/*
 * Plays the own unit through touches alone. Each frame OnFrame lifts the taps of the frame before,
 * then passes checks that can end it early: no match in play, the own unit dead, no enemy left.
 * Beyond them it drags the two sticks and taps two buttons on timers. Hold, Tap and Release share
 * m_Down, which keeps a finger from being begun twice or ended without a beginning, while m_TapUp
 * marks the fingers to lift next frame.
 */
#include "ArenaAutopilot.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "arena/control/BattleControl.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "ui/input/ZestrunJoystickAdvance.h"
#include "arena/hud/hud/SkillButton.h"

#include "StickScreen.h"

BD_REGISTER_TYPE(ArenaAutopilot)

bool ArenaAutopilot::Retry = true;

namespace {

using engine::Vector2;
using engine::Vector3;

using stick_screen::ScreenRect;
using stick_screen::WorldToScreen;

}  // namespace

void ArenaAutopilot::Reflect(engine::TypeBuilder<ArenaAutopilot>& type) {
    type.Base<engine::Component>().Field("m_Seed", &ArenaAutopilot::m_Seed);
}

void ArenaAutopilot::OnStarted() {
    // The object outlives scene changes, so OnFrame has to cope with scenes that hold no
    // BattleControl.
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The seed makes the wobble repeatable as long as other users of this shared generator draw in
    // the same order.
    engine::Random::InitState(m_Seed);
}

void ArenaAutopilot::Hold(Finger finger, engine::GameObject* target, Vector2 deflection) {
    Vector2 centre;
    float half = 0;
    // With no usable rectangle the finger is lifted, so an old drag does not stay in force.
    if (!ScreenRect(target, centre, half)) return Release(finger);
    // A deflection of (1, 0) on a stick of half width 50 lands 0.8 * 50 = 40 to the right of the
    // centre.
    const Vector2 at(centre.x + deflection.x * half * kStickReach, centre.y + deflection.y * half * kStickReach);
    if (!m_Down[finger]) {
        // The touch begins at the centre and is then moved, so the stick sees a press followed by
        // a drag. A refused touch leaves m_Down false and is tried again on the next call.
        m_Down[finger] = engine::InputDriver::BeginTouch(finger, centre);
        if (!m_Down[finger]) return;
    }
    engine::InputDriver::MoveTouch(finger, at);
}

void ArenaAutopilot::Release(Finger finger) {
    if (m_Down[finger]) engine::InputDriver::EndTouch(finger);
    m_Down[finger] = false;
}

void ArenaAutopilot::Tap(Finger finger, engine::GameObject* target) {
    Vector2 centre;
    float half = 0;
    if (m_Down[finger] || !ScreenRect(target, centre, half)) return;
    if (engine::InputDriver::BeginTouch(finger, centre)) {
        m_Down[finger] = true;
        // The lift is left to the next OnFrame, so press and release do not fall in the same
        // frame.
        m_TapUp[finger] = true;
    }
}

void ArenaAutopilot::ReleaseAll() {
    for (Finger f : {kMove, kAttack, kAutoAim, kTransform, kPanel}) Release(f);
}

void ArenaAutopilot::OnFrame() {
    // Last frame's taps lift first.
    for (Finger f : {kMove, kAttack, kAutoAim, kTransform, kPanel})
        if (m_TapUp[f]) {
            m_TapUp[f] = false;
            Release(f);
        }
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    engine::GameObject* controlObject = engine::GameObject::Find("BattleControl");
    Zestrun::BattleControl* control = controlObject ? controlObject->GetComponent<Zestrun::BattleControl>() : nullptr;
    // Leaving play lifts every finger, so no touch is carried into the next screen.
    if (!room || !control || room->GetRoomState() != Zestrun::RoomState::ROOM_STATE_PLAYING) {
        ReleaseAll();
        return;
    }
    Zestrun::DummyUnit* own = room->UnitOf(room->PlayerIndex);
    if (!own) return;
    // Dead as the room has it: the DIE action runs out before the revive.
    if (own->IsDeadNow() || own->m_UnitAttrib->curhp() == 0) {
        ReleaseAll();
        // The free revive, once per death, while the screen shows its button
        // (a revive no longer offered takes the button away: the pilot waits).
        if (Retry && !m_ReviveTapped) {
            Tap(kPanel, engine::GameObject::Find("/BattleUI/ReviveBtn"));
            // Tap leaves m_Down false when the touch could not begin, so the attempt is repeated
            // on later frames until one lands.
            m_ReviveTapped = m_Down[kPanel];
        }
        return;
    }
    m_ReviveTapped = false;

    // The upgrade panel: its first choice, once per showing.
    engine::GameObject* panel = control->m_UpgradePanel.Get();
    if (panel && panel->activeInHierarchy()) {
        if (!m_PanelTapped) {
            Tap(kPanel, engine::GameObject::Find("/BattleUI/UpgradePanel/Choice1"));
            if (m_Down[kPanel]) {
                m_PanelTapped = true;
                ++m_LevelUps;
                std::printf("match: level up %u\n", static_cast<unsigned>(own->m_UnitAttrib->level()));
            }
        }
    } else {
        m_PanelTapped = false;
    }

    // The nearest living enemy.
    const Vector3 at = own->transform()->position();
    Zestrun::DummyUnit* target = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& [index, other] : room->m_LobbyPlayerMap) {
        Zestrun::DummyUnit* unit = other ? other->m_Unit.Get() : nullptr;
        if (!unit || index == room->PlayerIndex || unit->IsDeadNow() || !unit->gameObject()->activeInHierarchy())
            continue;
        const Vector3 d = unit->transform()->position() - at;
        // Height is left out: an offset of (3, 9, 4) counts as a distance of 5.
        const float distance = std::sqrt(d.x * d.x + d.z * d.z);
        if (distance < best) {
            best = distance;
            target = unit;
        }
    }
    engine::GameObject* moveStick = control->m_LHSMoveJoystick ? control->m_LHSMoveJoystick->gameObject() : nullptr;
    engine::GameObject* attackStick =
        control->m_RHSAttackJoystick ? control->m_RHSAttackJoystick->gameObject() : nullptr;
    if (!target) {
        Release(kMove);
        Release(kAttack);
        return;
    }
    const Vector3 toward = target->transform()->position() - at;
    const Vector2 aim = WorldToScreen(toward);
    // A random walk in radians, held within 0.8 (about 46 degrees) to either side, so the unit
    // still gains on the enemy while it weaves.
    m_Wobble += engine::Random::Range(-0.3f, 0.3f);
    m_Wobble = engine::Mathf::Clamp(m_Wobble, -0.8f, 0.8f);
    // Closing in, straight with a wobble; close, sideways around the target.
    const float turn = best < kKeepAway ? 1.5f : m_Wobble;
    // Rotates the aim by turn. At 1.5 radians an aim of (1, 0) becomes about (0.07, 1.00): nearly
    // sideways, with a slight pull inward.
    const float c = std::cos(turn), s = std::sin(turn);
    Hold(kMove, moveStick, Vector2(c * aim.x - s * aim.y, s * aim.x + c * aim.y));
    if (best <= kFireRange)
        Hold(kAttack, attackStick, aim);
    else
        Release(kAttack);

    const float now = engine::Time::time();
    if (now >= m_NextAutoAim) {
        // The next time is set even if the enemy is out of range, so a skipped tap waits a full
        // period: due at 6 s with the enemy 12 m away, the next chance comes at 9 s.
        m_NextAutoAim = now + kAutoAimPeriod;
        if (best <= kFireRange) Tap(kAutoAim, control->m_RHSAutoAim.Get());
    }
    if (now >= m_NextTransform) {
        m_NextTransform = now + kTransformPeriod;
        Tap(kTransform, control->m_TransformBtn ? control->m_TransformBtn->gameObject() : nullptr);
    }
}
