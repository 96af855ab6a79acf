/*
 * Drives the cut-scene programme with simulated touches and keys, and logs what it shows. Each
 * frame Report compares the programme's state with what was last logged and writes only the
 * changes, then Act may send one input, chosen by the current step. A countdown spaces the
 * actions, and the end notice only sets a flag that the next Report turns into a line.
 */
#include "CutSceneScript.h"

#include <algorithm>
#include <string>

#include "campaign/hud/CutSceneProgramme.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"
#include "ui/guikit/GuiButton.h"

BD_REGISTER_TYPE(CutSceneScript)

void CutSceneScript::Reflect(engine::TypeBuilder<CutSceneScript>& type) {
    type.Base<engine::Component>()
        .Field("m_Programme", &CutSceneScript::m_Programme)
        .Field("m_ActionFrames", &CutSceneScript::m_ActionFrames);
}

namespace {

// The taps and the long hold share this one finger id.
constexpr int kFinger = 1;

// The wrapped text on one line, its line ends as spaces.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

void CutSceneScript::OnStarted() {
    // Act counts down before it acts, so with 30 the first input falls on the 30th frame and not
    // on the first.
    m_Wait = m_ActionFrames;
    m_EndHandler = CutSceneProgramme::AddCutSceneEndHandler([this] { m_Ended = true; });
}

// The handler captures this object, so it must not outlive it.
void CutSceneScript::OnDestroyed() { CutSceneProgramme::RemoveCutSceneEndHandler(m_EndHandler); }

void CutSceneScript::OnFrame() {
    if (!m_Programme) return;
    Report();
    Act();
}

void CutSceneScript::Report() {
    CutSceneProgramme& p = *m_Programme;
    // m_Step begins at -1, so a programme standing at step 0 is reported as well.
    if (p.step != m_Step) {
        m_Step = p.step;
        engine::Log::Info("cutscene: step " + std::to_string(m_Step));
        const engine::Transform* dialog = p.dialogRoot.Get();
        if (dialog && dialog->gameObject()->activeSelf() && p.dialogTextLine) {
            const std::string& text = p.dialogTextLine->m_Text;
            size_t start = 0;
            // "ab\ncd" logs ab (0 to 2), then cd (3 to 5, where npos is cut to the size). A line
            // end at the very end adds no empty line.
            while (start < text.size()) {
                const size_t end = std::min(text.find('\n', start), text.size());
                engine::Log::Info("cutscene: dialog \"" + text.substr(start, end - start) + "\"");
                start = end + 1;
            }
        }
    }
    if (p.confirmDialogVisible && !m_BoxShown && p.confirmDialogText)
        engine::Log::Info("cutscene: confirm \"" + OneLine(p.confirmDialogText->m_Text) + "\"");
    // Updated on every frame, so a box that closes and opens again is logged again.
    m_BoxShown = p.confirmDialogVisible;
    if (!m_FastForward && engine::Time::timeScale() == CutSceneProgramme::FAST_FORWARD_TIME_SCALE) {
        m_FastForward = true;
        engine::Log::Info("cutscene: time scale " + std::to_string(static_cast<int>(engine::Time::timeScale())));
    }
    if (m_Ended && !m_EndReported) {
        m_EndReported = true;
        engine::Log::Info("cutscene: end");
    }
}

void CutSceneScript::Tap(engine::Vector2 screenPoint) {
    engine::InputDriver::BeginTouch(kFinger, screenPoint);
    engine::InputDriver::EndTouch(kFinger, screenPoint);
}

void CutSceneScript::Act() {
    CutSceneProgramme& p = *m_Programme;
    const engine::Vector2 open(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.15f);
    // Checked before the countdown, so the finger lifts on the first frame Act sees another step;
    // the full wait then starts over.
    if (m_Holding && p.step != 2) {
        engine::InputDriver::EndTouch(kFinger);
        m_Holding = false;
        m_Wait = m_ActionFrames;
        return;
    }
    if (--m_Wait > 0) return;
    m_Wait = m_ActionFrames;
    if (p.confirmDialogVisible) {
        // The quit question: answer no.
        const GuiButton* no = p.confirmNoButton.Get();
        if (p.step < 5 && no && no->enabled()) {
            const engine::Rect r = GuiButton::transformRect(no->buttonRect, GuiButton::getGUIScale(), no->rectAnchor);
            // GUI rectangles measure y from the top and touches from the bottom. On a 720-high
            // screen a button at y 400, 40 high, has its centre at 420 and is tapped at 300.
            Tap({r.x + r.width / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2)});
        }
        // An open box ends the turn even when nothing was tapped, so no input meant for the dialog
        // is sent while it shows.
        return;
    }
    switch (p.step) {
    case 1:
    case 4:
        Tap(open);
        break;
    case 3:
        if (!m_EscapeDone) {
            m_EscapeDone = true;
            engine::InputDriver::PressKey(engine::KeyCode::Escape);
            engine::InputDriver::ReleaseKey(engine::KeyCode::Escape);
        } else {
            Tap(open);
        }
        break;
    case 2:
        // The touch begins once and stays down over later turns, until the check at the top of Act
        // releases it.
        if (!m_Holding) {
            engine::InputDriver::BeginTouch(kFinger, open);
            m_Holding = true;
        }
        break;
    default:
        break;
    }
}
