#pragma once
// TextResLang — the campaign's front to the live text table: every text the
// player sees, by group and index.

#include <cstdint>
#include <string>

#include "foundation/text/LanguageString.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/text/TextResLangFront.h"
#include "foundation/text/TextResLangGroupEnum.h"

class TextResLang : public TextResLangFront<LanguageString> {
    BD_REFLECT_OBJECT(TextResLang)

public:
    // The text at index of the group in the language in use. A text the
    // table does not hold (an index outside the group, a group beyond the
    // loaded sections, no live table yet) gives "TEXT_<group>_<index>" and
    // logs the warning "Missing Text: " with it, at every miss. The text is
    // the caller's own copy: tables are replaced and reloaded while callers
    // keep texts in their members.
    static std::string get(TextResGroupEnum group, int32_t index);

    // The missing-text form of a group and index ("TEXT_Popup_250").
    static std::string MissingText(TextResGroupEnum group, int32_t index);
};
