#pragma once
// engine::Selectable — base of the controls: interactability, the visual
// state and its transition, and navigation between controls.
//
// The state is Disabled when not interactable (its own flag and the
// groups above, CanvasGroup), else Pressed while a left press that began on
// it is held, Highlighted while the pointer is over it, Selected while it
// is the event system's selection, else Normal. Transitions: a colour tint
// sets the target graphic's colour to the state's colour times the
// multiplier (at once: nothing is drawn, so no fade) and records it; a
// sprite swap sets the target image's sprite (Normal: the authored one);
// an animation sets the state's trigger on the object's Animator and
// records it. Navigation: explicit neighbours, or (automatic, horizontal,
// vertical) the nearest active interactable selectable whose centre lies in
// that direction. Every step is virtual.

#include <string>

#include "engine/content/assets/Sprite.h"
#include "engine/core/events/IDeselectHandler.h"
#include "engine/core/events/IMoveHandler.h"
#include "engine/core/events/IPointerDownHandler.h"
#include "engine/core/events/IPointerEnterHandler.h"
#include "engine/core/events/IPointerExitHandler.h"
#include "engine/core/events/IPointerUpHandler.h"
#include "engine/core/events/ISelectHandler.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;
class Image;

enum class SelectionState : int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
enum class Transition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
enum class NavigationMode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
void Reflect(EnumBuilder<SelectionState>& e);
void Reflect(EnumBuilder<Transition>& e);
void Reflect(EnumBuilder<NavigationMode>& e);

struct ColorBlock {
    BD_REFLECT_RECORD(ColorBlock)
    Color m_NormalColor{1, 1, 1, 1};                 // tint when normal
    Color m_HighlightedColor{0.96f, 0.96f, 0.96f, 1};  // tint under the pointer
    Color m_PressedColor{0.78f, 0.78f, 0.78f, 1};    // tint while pressed
    Color m_SelectedColor{0.96f, 0.96f, 0.96f, 1};   // tint while selected
    Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // tint when not interactable
    float m_ColorMultiplier = 1.0f;                  // applied to every tint
    float m_FadeDuration = 0.1f;                     // kept for authors; tints apply at once
};

struct SpriteState {
    BD_REFLECT_RECORD(SpriteState)
    Ref<Sprite> m_HighlightedSprite;  // under the pointer
    Ref<Sprite> m_PressedSprite;      // while pressed
    Ref<Sprite> m_SelectedSprite;     // while selected
    Ref<Sprite> m_DisabledSprite;     // when not interactable
};

struct AnimationTriggers {
    BD_REFLECT_RECORD(AnimationTriggers)
    std::string m_NormalTrigger = "Normal";
    std::string m_HighlightedTrigger = "Highlighted";
    std::string m_PressedTrigger = "Pressed";
    std::string m_SelectedTrigger = "Selected";
    std::string m_DisabledTrigger = "Disabled";
};

class Selectable;

struct Navigation {
    BD_REFLECT_RECORD(Navigation)
    NavigationMode m_Mode = NavigationMode::Automatic;  // how neighbours are found
    Ref<Selectable> m_SelectOnUp;                       // explicit neighbours
    Ref<Selectable> m_SelectOnDown;
    Ref<Selectable> m_SelectOnLeft;
    Ref<Selectable> m_SelectOnRight;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
    BD_REFLECT_OBJECT(Selectable)
public:
    bool m_Interactable = true;                     // takes input (groups above may still refuse)
    Transition m_Transition = Transition::ColorTint;  // how the state shows
    ColorBlock m_Colors;                            // tints of the states
    SpriteState m_SpriteState;                      // sprites of the states
    AnimationTriggers m_AnimationTriggers;          // triggers of the states
    Navigation m_Navigation;                        // neighbours for moves
    Ref<Graphic> m_TargetGraphic;                   // what the transition changes

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool value);
    // Its own flag and every counted group above.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    Image* image() const;

    SelectionState currentSelectionState() const;
    // What the last transition did, for tests and tools.
    const Color& lastTint() const { return m_LastTint; }
    const std::string& lastTrigger() const { return m_LastTrigger; }
    SelectionState lastTransitionState() const { return m_LastState; }
    bool isPointerInside() const { return m_PointerInside; }
    bool isPointerDown() const { return m_PointerDown; }
    bool hasSelection() const { return m_HasSelection; }

    // Makes this the event system's selection.
    virtual void Select();
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnMove(AxisEventData& data) override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // Finds the nearest selectable from this one's centre along `dir` (world).
    Selectable* FindSelectable(const Vector3& dir) const;
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Re-evaluates the state and transitions when it changed.
    void EvaluateAndTransitionToSelectionState();
    bool IsPressed() const;

private:
    void Navigate(AxisEventData& data, Selectable* to);

    Ref<Sprite> m_NormalSprite;                      // the target image's own sprite
    Color m_LastTint{1, 1, 1, 1};                    // colour the last tint set
    std::string m_LastTrigger;                       // trigger the last animation transition set
    SelectionState m_LastState = SelectionState::Normal;  // state of the last transition
    bool m_PointerInside = false;                    // the pointer is over it
    bool m_PointerDown = false;                      // a left press on it is held
    bool m_HasSelection = false;                     // it is the selection
};

}  // namespace engine
