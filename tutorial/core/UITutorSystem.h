#pragma once
// UITutorSystem — the lesson overlay of a scene and the base of its lesson
// directors. It owns a block layer that darkens the screens, a full-screen
// background button that holds back their input, a large message panel, a
// small bubble placed beside a target and a highlight frame template. The
// three step routines each show one GuiTutor text and end on one click; the
// player acts on a copy of the real control laid above the layer, never on
// the real screens, and the copy hands the click on where the step asks.
//
// InTutorMode tells the rest of the game that a lesson runs: the main
// menu's start-up skips its prompts while it is set and several popups
// refuse to display. LessonsOff keeps the directors from subscribing at all
// (the runner sets it unless lessons were asked for).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

class UITutorSystem : public engine::Component {
    BD_REFLECT_OBJECT(UITutorSystem)
public:
    // What the lessons show, in order, for whoever follows them: a lesson's
    // start, each message shown (with the copy its step waits on, or none)
    // and its end with the lesson flags it set (names, value order).
    struct LessonNotice {
        enum class Kind { Start, Step, End };
        Kind kind = Kind::Step;
        std::string lesson;                  // the lesson's name
        int32_t textId = 0;                  // Step: the GuiTutor text id
        engine::GameObject* copy = nullptr;  // Step: the copy the step waits on, or null
        std::vector<std::string> flags;      // End: the flags the lesson set
    };
    static engine::Static<engine::Event<const LessonNotice&>> LessonWatch;

    static engine::Static<bool> InTutorMode;  // a lesson runs; popups that must not interrupt it refuse
    static engine::Static<bool> LessonsOff;   // the directors subscribe to nothing (lessons not asked for)

    engine::Ref<engine::Image> m_BlockLayer;             // full-screen layer; only its colour changes
    engine::Ref<engine::Button> m_BGButton;              // full-screen button catching presses meant for the screens
    engine::Ref<engine::Transform> m_DetailPanel;        // the large message panel
    engine::Ref<engine::UIText> m_DetailText;            // its text
    engine::Ref<engine::Transform> m_DetailFX;           // shown with the large panel when there is no target
    engine::Ref<engine::RectTransform> m_MiniDetailPanel;  // the bubble beside a target; may be absent
    engine::Ref<engine::UIText> m_MiniDetailText;        // its text
    engine::Ref<engine::RectTransform> m_TutorFXTemplate;  // highlight frame put on every copy of a target
    bool m_BGClicked = false;                            // background (or a copy standing for it) clicked this step

    // Name of the lesson now running, for the warnings of its steps.
    std::string m_LessonName;

    // What the step now shown waits for a press on: the copy of its target,
    // or the background button of a pure step; null between steps.
    engine::GameObject* WaitingOn() const { return m_WaitingOn.Get(); }
    // Messages shown so far: tells two steps waiting on the same object apart.
    int32_t StepsShown() const { return m_StepsShown; }

    // Display operations: each acts at once.
    void ShowBlockLayer();   // layer black at 60 %
    void HideBlockLayer();   // layer fully transparent, left in place
    void EnableBGButton();   // background button active and interactable
    void DisableBGButton();  // background button inactive and not interactable
    void BGButtonClicked();  // the scene binds the background button's click here
    // The large panel with the text; m_DetailFX shows exactly when target is null.
    void ShowDetailMessage(engine::RectTransform* target, const std::string& text);
    void ShowDetailMessage(engine::RectTransform* target, int32_t textId);
    void HideDetailMessage();
    // The bubble 20 units left or right of the target (centred without one).
    void ShowMiniDetailMessage(engine::RectTransform* target, int32_t tutorTextId, bool showOnLeft);
    // A clickable copy of the button above the layer, without the real
    // button's bindings; with attachEvent a click on it runs the real button's
    // click event; every click destroys the copy. Null for a missing button.
    engine::Button* DuplicateTargetUIButton(engine::Button* targetButton, bool attachEvent);
    // The same with a listener that runs first, ahead of the forward.
    engine::Button* DuplicateTargetUIButton(engine::Button* targetButton, bool attachEvent,
                                            const engine::Delegate<void()>& first);
    // A copy of any element above the layer, keeping its components and
    // their scene bindings; nothing destroys it but its maker. Null for none.
    engine::RectTransform* DuplicateTargetUI(engine::RectTransform* target);

    // Step routines: a lesson starts one and waits until it ends. A target
    // step whose button does not exist warns once (lesson and text id) and
    // ends at once, so the lesson goes on.
    engine::Routine ShowBlockMessageWithTargetButton(int32_t messageId, engine::Ref<engine::Button> targetButton,
                                                     bool miniForm, bool showOnLeft);
    // The same with `beforeForward` run by the copy's click ahead of the
    // real button's action: what must be stored before that action leaves
    // the scene (the scene, and this overlay, die at the end of that frame).
    engine::Routine ShowBlockMessageWithTargetButton(int32_t messageId, engine::Ref<engine::Button> targetButton,
                                                     bool miniForm, bool showOnLeft,
                                                     engine::Delegate<void()> beforeForward);
    engine::Routine ShowPureBlockMessage(int32_t messageId, engine::Ref<engine::RectTransform> fxLocation,
                                         bool miniForm, bool showOnLeft);
    engine::Routine ShowCustomBlockMessage(std::string message);

protected:
    // Tells the lesson watchers that the message `textId` is shown, waiting on `copy` (or nothing).
    void NotifyStep(int32_t textId, engine::GameObject* copy);
    engine::Ref<engine::GameObject> m_WaitingOn;  // see WaitingOn
    int32_t m_StepsShown = 0;                     // see StepsShown

    // Activates the overlay and starts the lesson on it, between its start
    // and end notices; with `tellStart` false the start is told by the
    // lesson itself (TellStart), once it shows something.
    void Begin(const std::string& name, engine::Routine lesson, bool tellStart = true);
    // The start notice of the lesson now running, when not told yet.
    void TellStart();
    // The end notice of the lesson `name`, once: the flags set since its start.
    void NotifyEnd(const std::string& name);
    // The lesson `name` hands its run to another: its end is not told.
    void HandOver(const std::string& name);
    // The profile's lesson flags now, and the name of one: the directors
    // know the profile, this overlay does not.
    virtual std::vector<uint8_t> LessonFlags() const { return {}; }
    virtual std::string LessonFlagName(size_t flag) const { return std::to_string(flag); }

    // The GuiTutor text of an id (the text table's placeholder without one).
    static std::string TutorText(int32_t textId);
    // Shows a step's text in the bubble or the large panel.
    void ShowStepText(engine::RectTransform* target, int32_t messageId, bool miniForm, bool showOnLeft);
    // Copy of an element made a child of the overlay, placed over the target with a highlight frame.
    engine::GameObject* PlaceCopy(engine::GameObject* original, engine::RectTransform* target);

private:
    engine::Routine Noticed(std::string name, engine::Routine lesson);
    struct Running {
        std::string name;                   // the lesson
        std::vector<uint8_t> flagsAtStart;  // the profile's lesson flags when it began
    };
    std::vector<Running> m_Running;  // lessons begun whose end was not told (two may run side by side)
    bool m_StartTold = true;         // the start of the lesson now running (m_LessonName) was told
};
