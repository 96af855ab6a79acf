#pragma once
// engine::InputField — a one-line text field that takes typed text while it
// is selected.
//
// Rules it keeps:
//   - Text is UTF-8. Whatever comes in (typed, set by code or authored) is
//     made valid first: each maximal ill-formed part becomes one U+FFFD
//     (Unicode's recommended practice, as ICU applies it: a cut sequence is
//     one; a stray byte, and each byte of an over-long form or an encoded
//     surrogate, one each). characterLimit (0: none) counts code points;
//     text past it is cut at a code point, never inside one.
//   - Selecting the field (a press, navigation, Select) starts editing;
//     deselecting it, or Return / Enter (the key or a typed '\n' or '\r'),
//     ends editing and reports onEndEdit. A submit on a field not being
//     edited starts editing again. Disabling ends editing silently.
//   - While editing, each frame's Input::inputString is taken in order: a
//     '\b' (or the Backspace key, once per press) removes the last code
//     point, other control characters are dropped, the rest is appended
//     while under the limit; the caret stays at the end. The frame's
//     update-selected event is used, so navigation and submit go nowhere
//     while typing. onValueChanged reports the text once per frame in
//     which it changed (and on each SetText that changes it).
//   - The text component shows the text; the placeholder is enabled while
//     the text is empty.
//   - Typed text is never logged: the field logs nothing of its text, and
//     UIDriver's dump shows a field's text only by its length.

#include <string>
#include <string_view>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/ISubmitHandler.h"
#include "engine/core/events/IUpdateSelectedHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UIText;

class InputField : public Selectable, public IUpdateSelectedHandler, public ISubmitHandler {
    BD_REFLECT_OBJECT(InputField)
public:
    Ref<UIText> m_TextComponent;              // shows the text
    Ref<Graphic> m_Placeholder;               // shown while the text is empty
    std::string m_Text;                       // the text, UTF-8
    int m_CharacterLimit = 0;                 // most code points (0: no limit)
    BoundEvent<std::string> m_OnValueChanged;  // raised with the new text
    BoundEvent<std::string> m_OnEndEdit;       // raised with the text when editing ends

    const std::string& text() const { return m_Text; }
    void SetText(std::string_view value) { Set(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Set(value, false); }
    int characterLimit() const { return m_CharacterLimit; }
    // Cuts the text to the new limit (reporting the change).
    void SetCharacterLimit(int limit);
    UIText* textComponent() const { return m_TextComponent.Get(); }
    bool isFocused() const { return m_Focused; }
    BoundEvent<std::string>& onValueChanged() { return m_OnValueChanged; }
    BoundEvent<std::string>& onEndEdit() { return m_OnEndEdit; }
    // Starts or ends editing (ending reports onEndEdit).
    void ActivateInputField();
    void DeactivateInputField();

    // Valid UTF-8: each maximal ill-formed part becomes U+FFFD.
    static std::string MakeValidUtf8(std::string_view bytes);
    // Code points of valid UTF-8.
    static size_t CodePointCount(std::string_view utf8);
    // The first `count` code points of valid UTF-8.
    static std::string FirstCodePoints(std::string_view utf8, size_t count);

    void OnUpdateSelected(BaseEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    virtual void Set(std::string_view value, bool notify);
    // Takes one frame's typed text; returns false when editing ended in it.
    virtual bool Append(std::string_view typed);
    // Shows the text and the placeholder.
    virtual void UpdateLabel();
    // Removes the last code point; false when empty.
    bool Backspace();

private:
    bool m_Focused = false;  // being edited
};

}  // namespace engine
