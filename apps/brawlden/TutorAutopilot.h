#pragma once
// TutorAutopilot — the player's thumbs in the arena's offline tutorial
// (`brawlden --scene ArenaTutor`). It plays only through the input:
// engine::InputDriver touches on the tutorial scene's sticks, attack
// button, upgrade choice and final screen; it reads the scene to steer
// (the crystals, the active waypoint, the practice targets' counts, the
// chest) and never calls the control.
//
// What it does by lesson (the control's shown layer and its blocks):
//   - until level 2: the move stick toward the nearest crystal;
//   - the upgrade panel shown: its first choice is tapped;
//   - until the shooting lesson: the move stick toward the active waypoint;
//   - from the shooting lesson: the attack stick toward the nearest target
//     not yet destroyed; the move stick toward the weapon chest while
//     movement is free and the chest is there;
//   - the last layer: every finger lifts; once kFinalTapDelay has passed
//     the final screen is tapped.
// A stick is let go while its input is blocked, as a player's thumb would.
//
// It prints "tutor: layer <n> ..." once per layer with the lesson's figure,
// "tutor: finished, final tap", then, when the arena menus load,
// "screen: MainScene" and the network manager's connection count, and
// ends the run. A unit that stood still from one layer to the next, or a
// lesson not reached within kStallSeconds, is logged as an error.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

class TutorAutopilot : public engine::Component {
    BD_REFLECT_OBJECT(TutorAutopilot)
public:
    static constexpr float kStickReach = 0.8f;      // of the stick's half width
    static constexpr float kFinalTapDelay = 2.5f;   // seconds after the last layer shows
    static constexpr float kStallSeconds = 60.0f;   // a lesson slower than this is an error
    static constexpr float kStillDistance = 0.5f;   // metres: less between two layers is standing

    // Where the lines go: stdout unless a host (a benchmark) sets another.
    static std::function<void(const std::string&)> Print;

    int LastLayer() const { return m_LastLayer; }
    bool Finished() const { return m_Finished; }

protected:
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    enum Finger { kMove = 1, kAttack = 2, kButton = 3 };
    void Hold(Finger finger, engine::GameObject* target, engine::Vector2 deflection);
    void Release(Finger finger);
    void Tap(Finger finger, engine::GameObject* target);
    void ReleaseAll();
    void Steer(Finger finger, engine::GameObject* stick, const engine::Vector3& from, const engine::Vector3& to);

    bool m_Down[4] = {};
    bool m_TapUp[4] = {};   // a tap's finger lifts on the next frame
    int m_LastLayer = -1;   // the last layer printed
    float m_LayerTime = 0;  // game time the last layer showed
    engine::Vector3 m_LayerPosition;  // where the unit stood then
    bool m_PanelTapped = false;
    bool m_Finished = false;
    int m_SceneListener = -1;
};
