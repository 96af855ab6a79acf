/*
 * Keeps a line of UTF-8 text in m_Text and mirrors it to a label and a placeholder. Text set by
 * code goes through Set, which repairs, cuts, compares and then reports it. Typed text goes from
 * OnUpdateSelected to Append and Backspace, which edit m_Text directly and leave the label and the
 * change event to their caller. m_Focused gates the typed path: selection or submit raises it, and
 * DeactivateInputField lowers it and reports the end of editing.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include <unicode/utf8.h>

#include "engine/input/Input.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIText.h"

BD_REGISTER_TYPE(engine::InputField)

namespace engine {

void InputField::Reflect(TypeBuilder<InputField>& type) {
    type.Base<Selectable>()
        .Field("m_TextComponent", &InputField::m_TextComponent)
        .Field("m_Placeholder", &InputField::m_Placeholder)
        .Field("m_Text", &InputField::m_Text)
        .Field("m_CharacterLimit", &InputField::m_CharacterLimit)
        .Field("m_OnValueChanged", &InputField::m_OnValueChanged)
        .Field("m_OnEndEdit", &InputField::m_OnEndEdit)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

// --- UTF-8 ----------------------------------------------------------------------

std::string InputField::MakeValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    // ICU's macros index with int32_t, so bytes past INT32_MAX are left out.
    const int32_t length = static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX));
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // ICU's maximal-subpart rule: one U+FFFD for each ill-formed sequence.
        U8_NEXT_OR_FFFD(s, i, length, c);
        // By now c is a valid code point or U+FFFD, so it fits the buffer and error stays false.
        // The output can outgrow the input: a stray 0x80 becomes the three bytes EF BF BD.
        uint8_t buf[U8_MAX_LENGTH];
        int32_t n = 0;
        UBool error = false;
        U8_APPEND(buf, n, U8_MAX_LENGTH, c, error);
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
    }
    return out;
}

size_t InputField::CodePointCount(std::string_view utf8) {
    size_t n = 0;
    // Continuation bytes look like 10xxxxxx; skipping them counts lead bytes, so C3 A9 counts as
    // one.
    for (const char ch : utf8)
        if ((static_cast<uint8_t>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

std::string InputField::FirstCodePoints(std::string_view utf8, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<uint8_t>(utf8[i]) & 0xC0) != 0x80) {
            // The cut waits for the next lead byte, which keeps trailing bytes with their own
            // lead. For 'a', C3 A9, 'b' and a count of 2 it falls at index 3.
            if (seen == count) return std::string(utf8.substr(0, i));
            ++seen;
        }
    }
    return std::string(utf8);
}

// --- text -------------------------------------------------------------------------

void InputField::Set(std::string_view value, bool notify) {
    std::string valid = MakeValidUtf8(value);
    if (m_CharacterLimit > 0) valid = FirstCodePoints(valid, static_cast<size_t>(m_CharacterLimit));
    // Compared after repair and cutting, so a value that reduces to the current text reports
    // nothing.
    if (valid == m_Text) return;
    m_Text = std::move(valid);
    UpdateLabel();
    if (notify) m_OnValueChanged.Invoke(m_Text);
}

void InputField::SetCharacterLimit(int limit) {
    m_CharacterLimit = std::max(0, limit);
    Set(std::string(m_Text), true);
}

void InputField::UpdateLabel() {
    if (UIText* label = m_TextComponent.Get()) label->SetText(m_Text);
    if (Graphic* placeholder = m_Placeholder.Get()) placeholder->SetEnabled(m_Text.empty());
}

bool InputField::Backspace() {
    if (m_Text.empty()) return false;
    // Steps back over continuation bytes to the lead, then erases from there to the end.
    size_t end = m_Text.size() - 1;
    while (end > 0 && (static_cast<uint8_t>(m_Text[end]) & 0xC0) == 0x80) --end;
    m_Text.erase(end);
    return true;
}

bool InputField::Append(std::string_view typed) {
    const std::string valid = MakeValidUtf8(typed);
    size_t count = CodePointCount(m_Text);
    for (size_t i = 0; i < valid.size();) {
        const auto lead = static_cast<uint8_t>(valid[i]);
        // The repair above leaves only valid leads, so len stays within the string: C3 gives 2, E2
        // gives 3.
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view point(valid.data() + i, len);
        i += len;
        if (lead == '\b') {
            if (Backspace()) --count;
        } else if (lead == '\n' || lead == '\r') {
            // Typed text after the line break is dropped; edits before it stay.
            return false;
        } else if (lead < 0x20 || lead == 0x7F) {
            // other control characters are not text
        } else if (m_CharacterLimit <= 0 || count < static_cast<size_t>(m_CharacterLimit)) {
            // At the limit the loop still goes on, so a later '\b' can make room: with limit 3 and
            // "abc", typing "d\be" gives "abe".
            m_Text.append(point);
            ++count;
        }
    }
    return true;
}

// --- editing ----------------------------------------------------------------------

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    m_Focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Lowered before the event, so a listener that calls back in finds editing already over.
    m_Focused = false;
    m_OnEndEdit.Invoke(m_Text);
}

void InputField::OnUpdateSelected(BaseEventData& data) {
    if (!m_Focused) return;
    data.Use();
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Only the frame's net change counts: deleting a character and retyping it reports nothing.
    const std::string before = m_Text;
    const Ref<InputField> self(this);
    bool editing = true;
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    editing = Append(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) editing = false;
    if (m_Text != before) {
        UpdateLabel();
        m_OnValueChanged.Invoke(m_Text);
        // The listener may have destroyed or disabled the field; self is tested first, before any
        // member is touched.
        if (!self || !isActiveAndEnabled()) return;
    }
    if (!editing) DeactivateInputField();
}

void InputField::OnSubmit(BaseEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    data.Use();
    if (!m_Focused) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& data) {
    const Ref<InputField> self(this);
    Selectable::OnSelect(data);
    if (self) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    const Ref<InputField> self(this);
    DeactivateInputField();
    if (self) Selectable::OnDeselect(data);
}

void InputField::OnCreated() {
    Selectable::OnCreated();
    // Authored text has not passed through Set, so it gets the same repair and cut here, without
    // onValueChanged.
    std::string valid = MakeValidUtf8(m_Text);
    if (m_CharacterLimit > 0) valid = FirstCodePoints(valid, static_cast<size_t>(m_CharacterLimit));
    m_Text = std::move(valid);
    UpdateLabel();
}

void InputField::OnEnabled() {
    Selectable::OnEnabled();
    UpdateLabel();
}

void InputField::OnDisabled() {
    m_Focused = false;
    Selectable::OnDisabled();
}

}  // namespace engine
