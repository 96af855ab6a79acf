#pragma once
// LocalizedText — fills one UI text label with a text of the live text
// table, so a label placed in a scene shows its text in the language in
// use without code of its own.
//
// The label is `targetText` when set, else the UIText on the same object.
// The text is filled when the component is created and, if that found no
// table yet, again before its first frame; SetText changes the text shown.
// Without a live table nothing happens and the label keeps its text.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "foundation/text/TextResLangGroupEnum.h"

class LocalizedText : public engine::Component {
    BD_REFLECT_OBJECT(LocalizedText)
public:
    engine::Ref<engine::UIText> targetText;           // the label to fill; none: the UIText on this object
    TextResGroupEnum group = TextResGroupEnum::Attribute;  // text group shown
    int32_t textIndex = 0;                            // text index within the group
    bool targetTextUpdated = false;                   // the text has been filled

    // The label this component fills, or null.
    engine::UIText* TargetText() const;
    // Fills the label when the live table exists, and marks the text filled.
    void translateText();
    // Shows another text of the table.
    void SetText(TextResGroupEnum newGroup, int32_t newTextIndex);

    void OnCreated() override;
    void OnStarted() override;
};
