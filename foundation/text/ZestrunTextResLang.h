#pragma once
// Zestrun::TextResLang — the arena's front to its own live text table.

#include <cstdint>

#include "engine/core/reflect/Text.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/text/TextResLangFront.h"
#include "foundation/text/ZestrunLanguageString.h"
#include "foundation/text/TextResGroupEnum.h"

namespace Zestrun {

class TextResLang : public TextResLangFront<LanguageString> {
    BD_REFLECT_OBJECT(TextResLang)

public:
    // The text at index of the group in the language in use; no text (null)
    // while no live table exists; "TEXT_<group>_<index>" for a text the
    // table does not hold, without a log line.
    static engine::Text get(TextResGroupEnum group, int32_t index);
};

}  // namespace Zestrun
