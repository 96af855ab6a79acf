/*
 * Runs the lesson overlay: it shows a lesson's messages, lays copies of real controls above the
 * darkened screens and waits for one click per step. A director hands its lesson routine to Begin,
 * which notes the profile's flags, activates the overlay and starts the lesson inside Noticed, so
 * that the end is also told for a lesson that simply returns. Each step publishes what it waits on
 * in m_WaitingOn and looks once a frame for the mark a click listener sets. Notices go out through
 * the static LessonWatch, and the entries of m_Running keep an end from being told twice.
 */
#include "tutorial/core/UITutorSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/text/TextResLang.h"

BD_REGISTER_TYPE(UITutorSystem)

engine::Static<bool> UITutorSystem::InTutorMode{false};
engine::Static<bool> UITutorSystem::LessonsOff{false};
engine::Static<engine::Event<const UITutorSystem::LessonNotice&>> UITutorSystem::LessonWatch;

// The counter rises before the watchers are called, so one that reads StepsShown in its handler
// already gets this step's number. The steps set m_WaitingOn ahead of this call for the same
// reason.
void UITutorSystem::NotifyStep(int32_t textId, engine::GameObject* copy) {
    ++m_StepsShown;
    LessonNotice notice;
    notice.kind = LessonNotice::Kind::Step;
    notice.lesson = m_LessonName;
    notice.textId = textId;
    notice.copy = copy;
    LessonWatch->Invoke(notice);
}

void UITutorSystem::Reflect(engine::TypeBuilder<UITutorSystem>& type) {
    type.Base<engine::Component>()
        .Field("m_BlockLayer", &UITutorSystem::m_BlockLayer)
        .Field("m_BGButton", &UITutorSystem::m_BGButton)
        .Field("m_DetailPanel", &UITutorSystem::m_DetailPanel)
        .Field("m_DetailText", &UITutorSystem::m_DetailText)
        .Field("m_DetailFX", &UITutorSystem::m_DetailFX)
        .Field("m_MiniDetailPanel", &UITutorSystem::m_MiniDetailPanel)
        .Field("m_MiniDetailText", &UITutorSystem::m_MiniDetailText)
        .Field("m_TutorFXTemplate", &UITutorSystem::m_TutorFXTemplate)
        .Method("BGButtonClicked", &UITutorSystem::BGButtonClicked);
}

namespace {

// An empty scene reference is passed over, so a scene without an effect or a bubble can still run
// lessons.
void SetActive(engine::Transform* t, bool active) {
    if (t) t->gameObject()->SetActive(active);
}

}  // namespace

std::string UITutorSystem::TutorText(int32_t textId) { return TextResLang::get(TextResGroupEnum::GuiTutor, textId); }

void UITutorSystem::ShowBlockLayer() {
    if (m_BlockLayer) m_BlockLayer->SetColor(engine::Color(0, 0, 0, 0.6f));
}

void UITutorSystem::HideBlockLayer() {
    if (m_BlockLayer) m_BlockLayer->SetColor(engine::Color(0, 0, 0, 0));
}

void UITutorSystem::EnableBGButton() {
    if (!m_BGButton) return;
    m_BGButton->SetInteractable(true);
    m_BGButton->gameObject()->SetActive(true);
}

void UITutorSystem::DisableBGButton() {
    if (!m_BGButton) return;
    m_BGButton->SetInteractable(false);
    m_BGButton->gameObject()->SetActive(false);
}

void UITutorSystem::BGButtonClicked() { m_BGClicked = true; }

// The target does not move the panel; it only decides whether m_DetailFX shows. The bubble is
// hidden here, and ShowMiniDetailMessage hides the large panel in turn, so one message form is
// visible at a time.
void UITutorSystem::ShowDetailMessage(engine::RectTransform* target, const std::string& text) {
    if (m_DetailText) m_DetailText->SetText(text);
    SetActive(m_DetailPanel.Get(), true);
    SetActive(m_DetailFX.Get(), target == nullptr);
    SetActive(m_MiniDetailPanel.Get(), false);
}

void UITutorSystem::ShowDetailMessage(engine::RectTransform* target, int32_t textId) {
    ShowDetailMessage(target, TutorText(textId));
}

void UITutorSystem::HideDetailMessage() {
    SetActive(m_DetailPanel.Get(), false);
    SetActive(m_MiniDetailPanel.Get(), false);
}

void UITutorSystem::ShowMiniDetailMessage(engine::RectTransform* target, int32_t tutorTextId, bool showOnLeft) {
    engine::RectTransform* bubble = m_MiniDetailPanel.Get();
    if (!bubble) return;
    if (m_MiniDetailText) m_MiniDetailText->SetText(TutorText(tutorTextId));
    bubble->gameObject()->SetActive(true);
    if (target) {
        // Placed in the target's own space, then handed back to the overlay
        // where it stays put and draws above the layer.
        bubble->SetParent(target, true);
        // Anchoring to the far edge and stepping back by the width plus 20 leaves a gap of 20. For
        // a target 100 wide with showOnLeft, the bubble's right edge lands 120 left of the
        // target's right edge, which is 20 beyond its left edge.
        const float w = target->rect().width;
        const engine::Vector2 side = showOnLeft ? engine::Vector2(1.0f, 0.5f) : engine::Vector2(0.0f, 0.5f);
        bubble->SetPivot(side);
        bubble->SetAnchorMin(side);
        bubble->SetAnchorMax(side);
        bubble->SetAnchoredPosition(engine::Vector2(showOnLeft ? -(w + 20.0f) : w + 20.0f, 0.0f));
        bubble->SetParent(transform(), true);
    } else {
        // Pivot and anchors may still hold a side from an earlier step, so they are centred again
        // before the position is set.
        const engine::Vector2 centre(0.5f, 0.5f);
        bubble->SetPivot(centre);
        bubble->SetAnchorMin(centre);
        bubble->SetAnchorMax(centre);
        bubble->SetLocalPosition(engine::Vector3(0, 0, 0));
    }
    SetActive(m_DetailPanel.Get(), false);
    SetActive(m_DetailFX.Get(), false);
}

// The place is read once, in world space, so the copy does not follow a target that moves later;
// lessons therefore wait for a panel to finish fading before they point at something on it. Being
// the last sibling draws the copy above the block layer and the message.
engine::GameObject* UITutorSystem::PlaceCopy(engine::GameObject* original, engine::RectTransform* target) {
    engine::GameObject* copy = engine::Instantiate(original, transform());
    auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform());
    copy->transform()->SetLocalScale(target->localScale());
    if (rect) rect->SetSizeDelta(target->sizeDelta());
    copy->transform()->SetPosition(target->position());
    copy->transform()->SetAsLastSibling();
    if (engine::RectTransform* tpl = m_TutorFXTemplate.Get()) {
        engine::GameObject* frame = engine::Instantiate(tpl->gameObject(), copy->transform());
        auto* frameRect = static_cast<engine::RectTransform*>(frame->transform());
        frameRect->SetLocalScale(engine::Vector3(1, 1, 1));
        frameRect->SetSizeDelta(tpl->sizeDelta());
        // The local position clears the depth; the anchored position set after it has the last
        // word on x and y.
        frameRect->SetLocalPosition(engine::Vector3(0, 0, 0));
        frameRect->SetAnchoredPosition(tpl->anchoredPosition());
    }
    // Taking over the world position can also bring in the target's depth, so z is flattened to
    // the overlay's own plane.
    engine::Vector3 local = copy->transform()->localPosition();
    local.z = 0;
    copy->transform()->SetLocalPosition(local);
    return copy;
}

engine::Button* UITutorSystem::DuplicateTargetUIButton(engine::Button* targetButton, bool attachEvent) {
    return DuplicateTargetUIButton(targetButton, attachEvent, engine::Delegate<void()>());
}

// Listeners run in the order added: `first`, then the real button's click, then the destruction of
// the copy. Whatever a caller adds to the returned button runs after these three.
engine::Button* UITutorSystem::DuplicateTargetUIButton(engine::Button* targetButton, bool attachEvent,
                                                       const engine::Delegate<void()>& first) {
    if (!targetButton) return nullptr;
    auto* target = dynamic_cast<engine::RectTransform*>(targetButton->transform());
    if (!target) return nullptr;
    engine::GameObject* copyObject = PlaceCopy(targetButton->gameObject(), target);
    auto* copy = copyObject->GetComponent<engine::Button>();
    // The copied scene bindings are dropped: only the listeners below run.
    copy->m_OnClick = engine::BoundEvent<>();
    copy->onClick().AddListener(first);  // an empty one is ignored
    if (attachEvent) {
        engine::Ref<engine::Button> real(targetButton);
        copy->onClick().AddListener([real] {
            if (real) real->onClick().Invoke();
        });
    }
    engine::Ref<engine::GameObject> self(copyObject);
    copy->onClick().AddListener([self] {
        if (self) engine::Object::Destroy(self.Get());
    });
    // The copy starts with the state of the original, which may be inactive or not interactable;
    // it has to take a press all the same.
    copyObject->SetActive(true);
    copy->SetInteractable(true);
    return copy;
}

engine::RectTransform* UITutorSystem::DuplicateTargetUI(engine::RectTransform* target) {
    if (!target) return nullptr;
    return static_cast<engine::RectTransform*>(PlaceCopy(target->gameObject(), target)->transform());
}

void UITutorSystem::ShowStepText(engine::RectTransform* target, int32_t messageId, bool miniForm, bool showOnLeft) {
    if (miniForm)
        ShowMiniDetailMessage(target, messageId, showOnLeft);
    else
        ShowDetailMessage(target, messageId);
}

engine::Routine UITutorSystem::ShowBlockMessageWithTargetButton(int32_t messageId,
                                                                engine::Ref<engine::Button> targetButton,
                                                                bool miniForm, bool showOnLeft) {
    return ShowBlockMessageWithTargetButton(messageId, std::move(targetButton), miniForm, showOnLeft,
                                            engine::Delegate<void()>());
}

// The copy's click sets `clicked` last, and the loop sees it when the routine next resumes. Code
// placed after this step therefore runs later than the real button's action. The background button
// is not enabled here; the lesson must have done that beforehand.
engine::Routine UITutorSystem::ShowBlockMessageWithTargetButton(int32_t messageId,
                                                                engine::Ref<engine::Button> targetButton,
                                                                bool miniForm, bool showOnLeft,
                                                                engine::Delegate<void()> beforeForward) {
    // These are the two cases in which DuplicateTargetUIButton returns null, so the copy below can
    // be used unchecked.
    if (!targetButton || !dynamic_cast<engine::RectTransform*>(targetButton->transform())) {
        engine::Log::Warning("UITutorSystem: lesson " + (m_LessonName.empty() ? std::string("-") : m_LessonName) +
                     " step " + std::to_string(messageId) + " has no target button; the step is skipped");
        co_return;
    }
    ShowStepText(static_cast<engine::RectTransform*>(targetButton->transform()), messageId, miniForm, showOnLeft);
    engine::Button* copy = DuplicateTargetUIButton(targetButton.Get(), true, beforeForward);
    // Shared with the listener: the copy may outlive this routine.
    auto clicked = std::make_shared<bool>(false);
    copy->onClick().AddListener([clicked] { *clicked = true; });
    m_WaitingOn = engine::Ref<engine::GameObject>(copy->gameObject());
    NotifyStep(messageId, copy->gameObject());
    while (!*clicked) co_yield nullptr;
    m_WaitingOn = {};
    HideDetailMessage();
}

// Ends on a press of the background or, when the location is a button, of its copy too. That copy
// is made without forwarding, so the real button is pointed at but not pressed.
engine::Routine UITutorSystem::ShowPureBlockMessage(int32_t messageId, engine::Ref<engine::RectTransform> fxLocation,
                                                    bool miniForm, bool showOnLeft) {
    EnableBGButton();
    ShowStepText(fxLocation.Get(), messageId, miniForm, showOnLeft);
    engine::Ref<engine::GameObject> copy;
    // The background button, or the copy of a button standing for it.
    engine::Ref<engine::GameObject> press(m_BGButton ? m_BGButton->gameObject() : nullptr);
    if (fxLocation) {
        if (auto* button = fxLocation->gameObject()->GetComponent<engine::Button>()) {
            engine::Button* buttonCopy = DuplicateTargetUIButton(button, false);
            engine::Ref<UITutorSystem> self(this);
            buttonCopy->onClick().AddListener([self] {
                if (self) self->m_BGClicked = true;
            });
            copy = engine::Ref<engine::GameObject>(buttonCopy->gameObject());
            press = copy;
        } else {
            copy = engine::Ref<engine::GameObject>(DuplicateTargetUI(fxLocation.Get())->gameObject());
        }
    }
    // Cleared just before the wait, or a background press left over from an earlier moment would
    // end this step at once.
    m_BGClicked = false;
    m_WaitingOn = press;
    NotifyStep(messageId, copy.Get());
    while (!m_BGClicked) co_yield nullptr;
    m_WaitingOn = {};
    // The copy of a plain element never removes itself, and a button's copy remains when the
    // background was pressed instead.
    if (copy) engine::Object::Destroy(copy.Get());
    HideDetailMessage();
}

// This step sends no step notice and does not raise StepsShown, as its message has no text id.
engine::Routine UITutorSystem::ShowCustomBlockMessage(std::string message) {
    EnableBGButton();
    ShowDetailMessage(nullptr, message);
    m_BGClicked = false;
    m_WaitingOn = engine::Ref<engine::GameObject>(m_BGButton ? m_BGButton->gameObject() : nullptr);
    while (!m_BGClicked) co_yield nullptr;
    m_WaitingOn = {};
    HideDetailMessage();
}

// ---- lesson notices ---------------------------------------------------------

void UITutorSystem::Begin(const std::string& name, engine::Routine lesson, bool tellStart) {
    // The flags are recorded before the routine starts, since NotifyEnd reports the difference
    // from this moment on. m_LessonName holds just the latest lesson, while m_Running can hold
    // several.
    m_LessonName = name;
    m_Running.push_back({name, LessonFlags()});
    m_StartTold = false;
    if (tellStart) TellStart();
    gameObject()->SetActive(true);
    StartRoutine(Noticed(name, std::move(lesson)));
}

// Does its work once per Begin, so a lesson may pass through it repeatedly, and NotifyEnd may call
// it for a lesson that never showed anything.
void UITutorSystem::TellStart() {
    if (m_StartTold) return;
    m_StartTold = true;
    LessonNotice notice;
    notice.kind = LessonNotice::Kind::Start;
    notice.lesson = m_LessonName;
    LessonWatch->Invoke(notice);
}

// The name is taken by value because this routine goes on after Begin has returned. When the
// lesson has already told its end, the call below finds no entry and does nothing.
engine::Routine UITutorSystem::Noticed(std::string name, engine::Routine lesson) {
    co_yield std::move(lesson);
    NotifyEnd(name);
}

void UITutorSystem::HandOver(const std::string& name) {
    std::erase_if(m_Running, [&](const Running& r) { return r.name == name; });
}

void UITutorSystem::NotifyEnd(const std::string& name) {
    auto it = std::find_if(m_Running.begin(), m_Running.end(), [&](const Running& r) { return r.name == name; });
    if (it == m_Running.end()) return;  // told already
    if (name == m_LessonName) TellStart();
    // The entry is taken out before the watchers run, so a handler that begins another lesson can
    // change m_Running without harm to this one.
    const Running ran = std::move(*it);
    m_Running.erase(it);
    LessonNotice notice;
    notice.kind = LessonNotice::Kind::End;
    notice.lesson = name;
    const std::vector<uint8_t> now = LessonFlags();
    // Only flags that turned on count: with 1,0,0 at the start and 1,1,0 now, flag 1 alone is
    // named. An index the earlier list did not have counts as unset then.
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] && (i >= ran.flagsAtStart.size() || !ran.flagsAtStart[i])) notice.flags.push_back(LessonFlagName(i));
    LessonWatch->Invoke(notice);
}
