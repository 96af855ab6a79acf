#pragma once
// ArenaAutopilot — the player's thumbs in the arena match
// (`brawlden --scene ArenaMatch --arena-peer`). It plays only through the
// input: engine::InputDriver touches on the battle scene's stick
// rectangles and buttons, which the input module hands to the sticks and
// buttons the control listens to; it never calls the control.
//
// Each frame, while the room plays and the own unit lives:
//   - the move stick (finger 1) is held at its rectangle's centre and
//     dragged toward the nearest living enemy, sideways once closer than
//     kKeepAway, with a seeded wobble (engine::Random);
//   - the attack stick (finger 2) is dragged toward that enemy while it is
//     within kFireRange, and let go otherwise;
//   - every kAutoAimPeriod the auto-aim button is tapped (finger 3) and
//     every kTransformPeriod the transform button (finger 4);
//   - the upgrade panel, once shown, gets a tap on its first choice, and
//     "match: level up <level>" is printed.
// Dead, it lets go of every control and taps the scene's free revive
// button once per death while the screen shows it; with no button shown it
// waits for the room's end. With Retry off (`--autopilot-retry off`) it leaves
// the death panels to a script and only waits. It taps nothing on the result panels. The screen is
// an overlay canvas: a rectangle's screen point is its world corners'.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

class ArenaAutopilot : public engine::Component {
    BD_REFLECT_OBJECT(ArenaAutopilot)
public:
    static constexpr float kFireRange = 10.0f;      // metres: the attack stick is dragged
    static constexpr float kKeepAway = 5.0f;        // metres: closer, the move stick circles
    static constexpr float kAutoAimPeriod = 3.0f;   // seconds between auto-aim taps
    static constexpr float kTransformPeriod = 12.0f;
    static constexpr float kStickReach = 0.8f;      // of the stick's half width
    static constexpr int kSeed = 1301;

    int m_Seed = kSeed;
    static bool Retry;  // the free revive is tapped (the runner's --autopilot-retry)

    int LevelUps() const { return m_LevelUps; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    enum Finger { kMove = 1, kAttack = 2, kAutoAim = 3, kTransform = 4, kPanel = 5 };
    void Hold(Finger finger, engine::GameObject* target, engine::Vector2 deflection);
    void Release(Finger finger);
    void Tap(Finger finger, engine::GameObject* target);
    void ReleaseAll();

    bool m_Down[6] = {};
    bool m_TapUp[6] = {};  // a tap's finger lifts on the next frame
    float m_NextAutoAim = kAutoAimPeriod;
    float m_NextTransform = kTransformPeriod;
    float m_Wobble = 0;
    int m_LevelUps = 0;
    bool m_PanelTapped = false;
    bool m_ReviveTapped = false;
};
