#pragma once
// LanguageString — the campaign's text table component (see
// LanguageStringBase); the arena has its own kind, Zestrun::LanguageString.

#include "engine/core/reflect/Reflection.h"
#include "foundation/text/LanguageStringBase.h"

class LanguageString : public LanguageStringBase {
    BD_REFLECT_OBJECT(LanguageString)
};
