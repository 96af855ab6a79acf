/*
 * Gives a control its look from a few flags and moves the selection between controls. Pointer and
 * selection events set or clear a flag, then EvaluateAndTransitionToSelectionState picks one state
 * and DoStateTransition shows it as a tint, a sprite or an animation trigger. Enabled controls are
 * held in one shared list, filled by OnEnabled and emptied by OnDisabled, which FindSelectable
 * searches when a move event asks for a neighbour. The selection itself belongs to the
 * EventSystem; m_HasSelection only follows its events and is cleared on disabling.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(engine::SelectionState)
BD_REGISTER_TYPE(engine::Transition)
BD_REGISTER_TYPE(engine::NavigationMode)
BD_REGISTER_TYPE(engine::ColorBlock)
BD_REGISTER_TYPE(engine::SpriteState)
BD_REGISTER_TYPE(engine::AnimationTriggers)
BD_REGISTER_TYPE(engine::Navigation)
BD_REGISTER_TYPE(engine::Selectable)

namespace engine {

namespace {
// Enabled selectables on active objects, in the order they were enabled.
Static<std::vector<Ref<Selectable>>> s_Selectables;
}  // namespace

void Reflect(EnumBuilder<SelectionState>& e) {
    e.Value("Normal", SelectionState::Normal)
        .Value("Highlighted", SelectionState::Highlighted)
        .Value("Pressed", SelectionState::Pressed)
        .Value("Selected", SelectionState::Selected)
        .Value("Disabled", SelectionState::Disabled);
}
void Reflect(EnumBuilder<Transition>& e) {
    e.Value("None", Transition::None)
        .Value("ColorTint", Transition::ColorTint)
        .Value("SpriteSwap", Transition::SpriteSwap)
        .Value("Animation", Transition::Animation);
}
void Reflect(EnumBuilder<NavigationMode>& e) {
    e.Value("None", NavigationMode::None)
        .Value("Horizontal", NavigationMode::Horizontal)
        .Value("Vertical", NavigationMode::Vertical)
        .Value("Automatic", NavigationMode::Automatic)
        .Value("Explicit", NavigationMode::Explicit);
}

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& type) {
    type.Field("m_NormalColor", &ColorBlock::m_NormalColor)
        .Field("m_HighlightedColor", &ColorBlock::m_HighlightedColor)
        .Field("m_PressedColor", &ColorBlock::m_PressedColor)
        .Field("m_SelectedColor", &ColorBlock::m_SelectedColor)
        .Field("m_DisabledColor", &ColorBlock::m_DisabledColor)
        .Field("m_ColorMultiplier", &ColorBlock::m_ColorMultiplier)
        .Field("m_FadeDuration", &ColorBlock::m_FadeDuration);
}
void SpriteState::Reflect(TypeBuilder<SpriteState>& type) {
    type.Field("m_HighlightedSprite", &SpriteState::m_HighlightedSprite)
        .Field("m_PressedSprite", &SpriteState::m_PressedSprite)
        .Field("m_SelectedSprite", &SpriteState::m_SelectedSprite)
        .Field("m_DisabledSprite", &SpriteState::m_DisabledSprite);
}
void AnimationTriggers::Reflect(TypeBuilder<AnimationTriggers>& type) {
    type.Field("m_NormalTrigger", &AnimationTriggers::m_NormalTrigger)
        .Field("m_HighlightedTrigger", &AnimationTriggers::m_HighlightedTrigger)
        .Field("m_PressedTrigger", &AnimationTriggers::m_PressedTrigger)
        .Field("m_SelectedTrigger", &AnimationTriggers::m_SelectedTrigger)
        .Field("m_DisabledTrigger", &AnimationTriggers::m_DisabledTrigger);
}
void Navigation::Reflect(TypeBuilder<Navigation>& type) {
    type.Field("m_Mode", &Navigation::m_Mode)
        .Field("m_SelectOnUp", &Navigation::m_SelectOnUp)
        .Field("m_SelectOnDown", &Navigation::m_SelectOnDown)
        .Field("m_SelectOnLeft", &Navigation::m_SelectOnLeft)
        .Field("m_SelectOnRight", &Navigation::m_SelectOnRight);
}

// The pointer and selection flags and m_NormalSprite are not registered: they are run state, set
// by events, OnCreated and SetTargetGraphic.
void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Base<UIBehaviour>()
        .Field("m_Interactable", &Selectable::m_Interactable)
        .Field("m_Transition", &Selectable::m_Transition)
        .Field("m_Colors", &Selectable::m_Colors)
        .Field("m_SpriteState", &Selectable::m_SpriteState)
        .Field("m_AnimationTriggers", &Selectable::m_AnimationTriggers)
        .Field("m_Navigation", &Selectable::m_Navigation)
        .Field("m_TargetGraphic", &Selectable::m_TargetGraphic);
}

void Selectable::SetInteractable(bool value) {
    if (m_Interactable == value) return;
    m_Interactable = value;
    if (!value) {
        EventSystem* es = EventSystem::current();
        // A control that can't be used gives up the selection before its state is worked out.
        // While the EventSystem is in the middle of changing the selection this is skipped, so
        // that one change doesn't start inside another.
        if (es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
            es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransitionToSelectionState();
}

// Both the control's own flag and its canvas groups must allow use, so m_Interactable alone
// doesn't tell whether the control responds.
bool Selectable::IsInteractable() const {
    return m_Interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
    m_TargetGraphic = Ref<Graphic>(g);
    // The sprite shown now becomes the one SpriteSwap falls back to. A graphic that is not an
    // Image leaves m_NormalSprite unchanged, and image() then returns null, so no swap takes
    // place.
    if (Image* img = image()) m_NormalSprite = Ref<Sprite>(img->sprite());
}

Image* Selectable::image() const { return dynamic_cast<Image*>(m_TargetGraphic.Get()); }

bool Selectable::IsPressed() const { return isActiveAndEnabled() && m_PointerDown; }

// The order of the tests is the priority. A selected control held down shows Pressed, and one that
// is selected and hovered shows Selected, not Highlighted. Disabled beats them all, though the
// flags keep their values underneath.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (m_HasSelection) return SelectionState::Selected;
    if (m_PointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    // An inactive control keeps its last look; OnEnabled evaluates again, so flags changed
    // meanwhile still count.
    if (!isActiveAndEnabled()) return;
    DoStateTransition(currentSelectionState(), false);
}

// Applies the state without comparing it to m_LastState, so an event that leaves the state
// unchanged applies it again, and in Animation mode sets the trigger again.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
    (void)instant;  // nothing is drawn: every transition lands at once
    m_LastState = state;
    switch (m_Transition) {
        case Transition::None: break;
        case Transition::ColorTint: {
            const ColorBlock& c = m_Colors;
            Color tint = state == SelectionState::Highlighted ? c.m_HighlightedColor
                         : state == SelectionState::Pressed   ? c.m_PressedColor
                         : state == SelectionState::Selected  ? c.m_SelectedColor
                         : state == SelectionState::Disabled  ? c.m_DisabledColor
                                                              : c.m_NormalColor;
            // The multiplier scales alpha as well as the colour channels and nothing is clamped
            // here: alpha 0.5 with multiplier 2 gives 1.0.
            tint = Color(tint.r * c.m_ColorMultiplier, tint.g * c.m_ColorMultiplier, tint.b * c.m_ColorMultiplier,
                         tint.a * c.m_ColorMultiplier);
            m_LastTint = tint;
            if (Graphic* g = m_TargetGraphic.Get()) g->SetColor(tint);
            break;
        }
        case Transition::SpriteSwap: {
            Sprite* sprite = state == SelectionState::Highlighted ? m_SpriteState.m_HighlightedSprite.Get()
                             : state == SelectionState::Pressed   ? m_SpriteState.m_PressedSprite.Get()
                             : state == SelectionState::Selected  ? m_SpriteState.m_SelectedSprite.Get()
                             : state == SelectionState::Disabled  ? m_SpriteState.m_DisabledSprite.Get()
                                                                  : nullptr;
            // Normal has no sprite of its own in SpriteState, so it arrives here as null, as does
            // any state whose sprite is not set. Both show m_NormalSprite.
            if (!sprite) sprite = m_NormalSprite.Get();
            if (Image* img = image()) img->SetSprite(sprite);
            break;
        }
        case Transition::Animation: {
            const AnimationTriggers& t = m_AnimationTriggers;
            const std::string& trigger = state == SelectionState::Highlighted ? t.m_HighlightedTrigger
                                         : state == SelectionState::Pressed   ? t.m_PressedTrigger
                                         : state == SelectionState::Selected  ? t.m_SelectedTrigger
                                         : state == SelectionState::Disabled  ? t.m_DisabledTrigger
                                                                              : t.m_NormalTrigger;
            // Recorded even when no Animator can take it. An empty trigger name means the state
            // has no animation, and nothing is sent.
            m_LastTrigger = trigger;
            if (Animator* a = gameObject()->GetComponent<Animator>(); a && a->isActiveAndEnabled() && !trigger.empty())
                a->SetTrigger(trigger);
            break;
        }
    }
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A request made during a selection change is dropped, not queued.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    // With navigation mode None a press does not take the selection, but the control still shows
    // Pressed.
    if (IsInteractable() && m_Navigation.m_Mode != NavigationMode::None) {
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), &data);
    }
    // Set even when the control is not interactable. The state stays Disabled for now, but if
    // SetInteractable allows use while the button is still held, the control turns Pressed at
    // once.
    m_PointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    // The next state depends on the flags left: a press that took the selection usually ends in
    // Selected, otherwise in Highlighted or Normal, depending on whether the pointer is still
    // inside.
    m_PointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData& data) {
    (void)data;
    // Kept for a disabled control too, so one that becomes interactable under a resting pointer
    // can show Highlighted without a new enter event.
    m_PointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData& data) {
    (void)data;
    m_PointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData& data) {
    (void)data;
    // This flag follows the event, not the call to Select, so the look changes only once the
    // selection has reached this object.
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData& data) {
    (void)data;
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

// The event is used only when there is somewhere to go; with no target, or an inactive one, it
// stays unused and the selection stays put. Explicit neighbours come here unfiltered, which is why
// activeness is tested again.
void Selectable::Navigate(AxisEventData& data, Selectable* to) {
    if (to && to->isActiveAndEnabled()) {
        data.Use();
        to->Select();
    }
}

void Selectable::OnMove(AxisEventData& data) {
    switch (data.moveDir) {
        case MoveDirection::Right: Navigate(data, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(data, FindSelectableOnUp()); break;
        case MoveDirection::Left: Navigate(data, FindSelectableOnLeft()); break;
        case MoveDirection::Down: Navigate(data, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

// Compares rect centres in world space, so controls under different parents can be ranked
// together. Returns null when nothing lies in that direction.
Selectable* Selectable::FindSelectable(const Vector3& dir) const {
    const auto* rt = rectTransform();
    const Rect r = rt->rect();
    const Vector3 from = rt->TransformPoint(Vector3(r.center().x, r.center().y, 0));
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (const Ref<Selectable>& ref : *s_Selectables) {
        Selectable* s = ref.Get();
        // Entries may no longer resolve, since they are swept out only when some control is
        // disabled. Controls with mode None are passed over as targets, just as they ignore moves
        // themselves.
        if (!s || s == this || !s->isActiveAndEnabled() || !s->IsInteractable() ||
            s->m_Navigation.m_Mode == NavigationMode::None)
            continue;
        const auto* srt = s->rectTransform();
        const Rect sr = srt->rect();
        const Vector3 to = srt->TransformPoint(Vector3(sr.center().x, sr.center().y, 0)) - from;
        const float along = Vector3::Dot(dir, to);
        // Drops what lies behind or exactly sideways. It also drops a control with the same
        // centre, whose squared distance of 0 would be divided by below.
        if (along <= 0) continue;
        // Prefer what lies straight ahead and near: along over squared distance.
        const float score = along / Vector3::SqrMagnitude(to);
        // For a move right, a centre at (100, 0) scores 100 / 10000 = 0.01 and one at (100, 100)
        // scores 0.005, so the first wins. One at (50, 50) also scores 0.01; the strict test then
        // keeps whichever was enabled earlier.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

namespace {
// Explicit is answered by the callers before they ask, so here it counts as not allowed, like
// None.
bool Allows(NavigationMode mode, bool horizontal) {
    if (mode == NavigationMode::Automatic) return true;
    return horizontal ? mode == NavigationMode::Horizontal : mode == NavigationMode::Vertical;
}
}  // namespace

Selectable* Selectable::FindSelectableOnLeft() const {
    if (m_Navigation.m_Mode == NavigationMode::Explicit) return m_Navigation.m_SelectOnLeft.Get();
    // The direction turns with the control: one rotated by a quarter turn searches along its own
    // left, not the screen's. In Explicit mode an empty slot means no neighbour, and no search
    // replaces it.
    return Allows(m_Navigation.m_Mode, true) ? FindSelectable(transform()->rotation() * Vector3::left) : nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (m_Navigation.m_Mode == NavigationMode::Explicit) return m_Navigation.m_SelectOnRight.Get();
    return Allows(m_Navigation.m_Mode, true) ? FindSelectable(transform()->rotation() * Vector3::right) : nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
    if (m_Navigation.m_Mode == NavigationMode::Explicit) return m_Navigation.m_SelectOnUp.Get();
    return Allows(m_Navigation.m_Mode, false) ? FindSelectable(transform()->rotation() * Vector3::up) : nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (m_Navigation.m_Mode == NavigationMode::Explicit) return m_Navigation.m_SelectOnDown.Get();
    return Allows(m_Navigation.m_Mode, false) ? FindSelectable(transform()->rotation() * Vector3::down) : nullptr;
}

void Selectable::OnCreated() {
    // A control without a target takes the graphic on its own object.
    if (!m_TargetGraphic) m_TargetGraphic = Ref<Graphic>(gameObject()->GetComponent<Graphic>());
    // Must be taken before the first sprite swap, otherwise the fallback would be some state's
    // sprite instead of the control's usual one.
    if (Image* img = image()) m_NormalSprite = Ref<Sprite>(img->sprite());
}

void Selectable::OnEnabled() {
    // Appending keeps the list in enabling order, which settles ties in FindSelectable.
    s_Selectables->emplace_back(this);
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDisabled() {
    auto& list = *s_Selectables;
    // Removes this control and, in the same pass, entries that no longer resolve.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<Selectable>& r) { return !r || r.Get() == this; }),
               list.end());
    // The matching release or exit may never reach a disabled control, so both flags are cleared
    // here; otherwise it could come back looking pressed or highlighted.
    m_PointerDown = false;
    m_PointerInside = false;
    if (EventSystem* es = EventSystem::current();
        es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(nullptr);
    // Cleared directly as well, because the block above is skipped without an EventSystem or
    // during a selection change, and then no deselect can be counted on.
    m_HasSelection = false;
}

}  // namespace engine
