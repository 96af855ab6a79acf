/*
 * Plays the tutorial by holding up to three simulated touches, one each for moving, attacking and
 * tapping buttons. Each frame OnFrame lifts the fingers of earlier taps, reads the control, the
 * room and the player's unit, reports a newly shown layer, and then picks targets for the fingers.
 * Steer turns a world direction into a stick deflection, Hold keeps the touch there, and Release
 * and Tap share the m_Down flags with it, so a touch is begun and ended once. The object outlives
 * its scene so that its scene listener can report the arena menus and quit the application.
 */
#include "TutorAutopilot.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "arena/control/BattleTutorControl.h"
#include "arena/control/TutorDestTrigger.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/MapObjects.h"
#include "arena/weapons/Pickups.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "realtime/client/NetworkManager.h"

#include "StickScreen.h"

BD_REGISTER_TYPE(TutorAutopilot)

std::function<void(const std::string&)> TutorAutopilot::Print;

namespace {

using engine::Vector2;
using engine::Vector3;
using Zestrun::BattleTutorControl;

using stick_screen::ScreenRect;

// Height is left out, so distances here agree with a stick, which steers only across the ground.
float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The nearest enabled component of kind T under the named root, or null.
template <class T>
T* Nearest(const char* root, const Vector3& from) {
    engine::GameObject* parent = engine::GameObject::Find(root);
    if (!parent) return nullptr;
    T* best = nullptr;
    // Starting from the largest float lets the first enabled candidate win; on equal distances the
    // earlier one is kept.
    float bestDistance = std::numeric_limits<float>::max();
    for (T* each : parent->GetComponentsInChildren<T>()) {
        if (!each->enabled()) continue;
        const float d = FlatDistance(each->transform()->position(), from);
        if (d < bestDistance) bestDistance = d, best = each;
    }
    return best;
}

void Line(const std::string& text) {
    // A host's Print takes the line instead of stdout, not as well as it.
    if (TutorAutopilot::Print) {
        TutorAutopilot::Print(text);
        return;
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace

void TutorAutopilot::Reflect(engine::TypeBuilder<TutorAutopilot>& type) { type.Base<engine::Component>(); }

void TutorAutopilot::OnStarted() {
    // The listener below has its work to do when MainScene replaces the tutorial scene, so this
    // object must survive that load.
    engine::GameObject::DontDestroyOnLoad(gameObject());
    m_SceneListener = engine::SceneManager::AddSceneLoadedListener([this](engine::Scene scene, engine::LoadSceneMode mode) {
        // Additive loads and other scenes are ignored; only a full switch to MainScene ends the
        // run.
        if (mode != engine::LoadSceneMode::Single || scene.name() != "MainScene") return;
        if (!m_Finished) engine::Log::Error("TutorAutopilot: the arena menus loaded before the lessons ended");
        const Zestrun::NetworkManager* link = Zestrun::NetworkManager::IsDestroy() ? nullptr : Zestrun::NetworkManager::Live();
        Line("screen: MainScene");
        Line("net: connections " + std::to_string(link ? link->Generation() : 0));
        engine::Application::Quit();
    });
}

void TutorAutopilot::OnDestroyed() {
    // The listener captures this, so it must not stay registered after the component is gone. An
    // id of -1 means that none was added.
    if (m_SceneListener >= 0) engine::SceneManager::RemoveSceneLoadedListener(m_SceneListener);
}

void TutorAutopilot::Hold(Finger finger, engine::GameObject* target, Vector2 deflection) {
    Vector2 centre;
    float half = 0;
    // A control that is hidden or missing cannot be held, so its finger is lifted instead of
    // resting on a stale spot.
    if (!ScreenRect(target, centre, half)) return Release(finger);
    // The touch begins at the control's centre and is moved afterwards, so the deflection is
    // measured from the middle of the stick. If the touch is refused, m_Down stays false and the
    // next call tries again.
    if (!m_Down[finger]) {
        m_Down[finger] = engine::InputDriver::BeginTouch(finger, centre);
        if (!m_Down[finger]) return;
    }
    // With a half width of 100 pixels and a deflection of (1, 0), the finger rests 80 pixels right
    // of the centre.
    engine::InputDriver::MoveTouch(finger, centre + deflection * (half * kStickReach));
}

void TutorAutopilot::Release(Finger finger) {
    // Calling this for a finger that is already up does nothing, so callers release without
    // checking first.
    if (m_Down[finger]) engine::InputDriver::EndTouch(finger);
    m_Down[finger] = false;
}

void TutorAutopilot::Tap(Finger finger, engine::GameObject* target) {
    Vector2 centre;
    float half = 0;
    if (m_Down[finger] || !ScreenRect(target, centre, half)) return;
    // m_TapUp makes the next OnFrame lift the finger, which gives the press one frame of its own.
    // Neither flag is set if the touch is refused, and callers read m_Down to learn whether the
    // tap began.
    if (engine::InputDriver::BeginTouch(finger, centre)) m_Down[finger] = m_TapUp[finger] = true;
}

void TutorAutopilot::ReleaseAll() {
    for (Finger f : {kMove, kAttack, kButton}) Release(f);
}

void TutorAutopilot::Steer(Finger finger, engine::GameObject* stick, const Vector3& from, const Vector3& to) {
    // Within 5 cm of the goal the stick is let go, which avoids steering by a direction that is
    // almost zero.
    if (FlatDistance(from, to) < 0.05f) return Release(finger);
    Hold(finger, stick, stick_screen::WorldToScreen(to - from));
}

void TutorAutopilot::OnFrame() {
    // Taps are lifted before the early returns below, so the final tap still ends after m_Finished
    // is set.
    for (Finger f : {kMove, kAttack, kButton})
        if (m_TapUp[f]) {
            m_TapUp[f] = false;
            Release(f);
        }
    engine::GameObject* controlObject = engine::GameObject::Find("BattleTutorControl");
    BattleTutorControl* control = controlObject ? controlObject->GetComponent<BattleTutorControl>() : nullptr;
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::IsDestroy() ? nullptr : Zestrun::LobbyManager::I();
    Zestrun::DummyUnit* unit = control ? control->m_PlayerDummy.Get() : nullptr;
    // Without a control, room or unit there is nothing to steer by, so no finger may stay down.
    if (!control || !room || !unit || m_Finished) return ReleaseAll();
    const Vector3 at = unit->transform()->position();
    const Pb::UnitAttrib& a = *unit->m_UnitAttrib;
    const float now = engine::Time::time();
    const auto& hits = control->m_TargetHitTime;
    const int targetSum = hits[0] + hits[1] + hits[2];

    // The lesson shown, printed once with its figure.
    const int layer = control->ShownTutorLayer();
    // Only a higher layer is reported, so a layer that repeats or drops back prints nothing. A
    // jump from 3 to 5 prints 5 alone.
    if (layer > m_LastLayer) {
        std::string figure;
        switch (layer) {
            case 1: figure = " exp " + std::to_string(a.exp()); break;
            case 2: figure = " level " + std::to_string(a.level()) + " exp " + std::to_string(a.exp()) + " sp " +
                             std::to_string(a.skillpoint());
                break;
            case 3: case 4: case 5: figure = " waypoints " + std::to_string(control->m_TrapPassedIndex); break;
            case 6: case 8: figure = " targets " + std::to_string(targetSum); break;
            case 7: figure = " gun " + std::to_string(a.gunattrib().guntype()); break;
            default: break;
        }
        Line("tutor: layer " + std::to_string(layer) + figure);
        // The first layer has no earlier position to compare with, and on reaching layers 6 and 8
        // standing still is not an error.
        if (m_LastLayer >= 0 && FlatDistance(at, m_LayerPosition) < kStillDistance && layer != 6 && layer != 8)
            engine::Log::Error("TutorAutopilot: the unit stood still from layer " + std::to_string(m_LastLayer) +
                               " to layer " + std::to_string(layer));
        m_LastLayer = layer;
        m_LayerTime = now;
        m_LayerPosition = at;
    } else if (now - m_LayerTime > kStallSeconds && m_LastLayer < 8) {
        engine::Log::Error("TutorAutopilot: the lessons stalled after layer " + std::to_string(m_LastLayer));
        // Restarting the clock repeats the error once per further kStallSeconds instead of on each
        // frame.
        m_LayerTime = now;
    }

    engine::GameObject* moveStick = control->m_MoveControl.Get();
    engine::GameObject* attackStick = engine::GameObject::Find("BattleUI/AttackControl/AttackStick");
    if (m_LastLayer >= 8) {
        ReleaseAll();
        // The delay counts from the frame on which layer 8 was printed, as m_LayerTime was set
        // there.
        if (now - m_LayerTime >= kFinalTapDelay) {
            Tap(kButton, engine::GameObject::Find("BattleUI/Tutor/Layer8/FinalScreen"));
            // m_Finished is set only once the touch has really begun; until then each frame tries
            // the tap again.
            if (m_Down[kButton]) {
                m_Finished = true;
                Line("tutor: finished, final tap");
            }
        }
        return;
    }
    // The upgrade choice.
    engine::GameObject* panel = control->m_UpgradePanel.Get();
    if (panel && panel->activeInHierarchy()) {
        Release(kMove);
        if (!m_PanelTapped) {
            Tap(kButton, engine::GameObject::Find("BattleUI/UpgradePanel/Choice1"));
            // Latched only if the touch began, so a refused tap is retried while a successful one
            // is not repeated as the panel stays open.
            m_PanelTapped = m_Down[kButton];
        }
        return;
    }

    // Movement, when it is free.
    if (control->m_BlockMove) {
        // The order of these cases matters: a block overrides everything, crystals come before
        // waypoints, and the chest is sought only once shooting is unblocked.
        Release(kMove);
    } else if (a.level() < 2) {
        if (Zestrun::Crystal* crystal = Nearest<Zestrun::Crystal>("Crystals", at))
            Steer(kMove, moveStick, at, crystal->transform()->position());
    } else if (control->m_BlockShot) {
        if (Zestrun::TutorDestTrigger* next = Nearest<Zestrun::TutorDestTrigger>("Waypoints", at))
            Steer(kMove, moveStick, at, next->transform()->position());
    } else if (engine::GameObject* chest = engine::GameObject::Find("WeaponChest")) {
        Steer(kMove, moveStick, at, chest->transform()->position());
    } else {
        Release(kMove);
    }

    // Aiming, once the shooting lesson began: the nearest target still standing.
    if (control->m_BlockShot) return Release(kAttack);
    engine::GameObject* targets = engine::GameObject::Find("Targets");
    Zestrun::ShootingTarget* aim = nullptr;
    float best = std::numeric_limits<float>::max();
    if (targets)
        for (Zestrun::ShootingTarget* t : targets->GetComponentsInChildren<Zestrun::ShootingTarget>()) {
            const uint32_t id = t->EntityId;
            // Entity ids start at 1 and index the hit counts one lower, so target 3 reads hits[2].
            // Ids outside that range are skipped before the lookup, and a target is passed over
            // once its count exceeds TARGET_HP.
            if (id < 1 || id > hits.size() || hits[id - 1] > BattleTutorControl::TARGET_HP) continue;
            const float d = FlatDistance(t->transform()->position(), at);
            if (d < best) best = d, aim = t;
        }
    if (aim)
        Steer(kAttack, attackStick, at, aim->transform()->position());
    else
        Release(kAttack);
}
