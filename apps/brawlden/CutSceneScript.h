#pragma once
// CutSceneScript — plays the cut-scene demo through the input driver: taps
// through the dialog steps, presses Escape once at the mob's line and
// answers no, and at the synchronised step holds a tap to fast-forward.
// It reports what the programme shows ("cutscene: ..." lines): each step,
// each dialog line as wrapped, each confirmation text, the fast-forward
// scale and the end. The same run gives the same lines every time.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"

class CutSceneProgramme;

class CutSceneScript : public engine::Component {
    BD_REFLECT_OBJECT(CutSceneScript)
public:
    engine::Ref<CutSceneProgramme> m_Programme;  // the programme played
    int m_ActionFrames = 30;                     // frames between two scripted actions

    // After the programme's own frame, so each line shows this frame's state.
    int ClassOrder() const override { return 200; }
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Report();
    void Act();
    static void Tap(engine::Vector2 screenPoint);

    int m_Step = -1;            // the step last reported
    bool m_BoxShown = false;    // the confirmation box was shown last frame
    bool m_FastForward = false; // the fast-forward scale was reported
    bool m_Ended = false;       // the end notice came
    bool m_EndReported = false;
    bool m_EscapeDone = false;  // the one Escape was pressed
    bool m_Holding = false;     // the fast-forward finger is down
    int m_Wait = 0;             // frames until the next action
    int m_EndHandler = 0;       // id of the end notice's handler
};
