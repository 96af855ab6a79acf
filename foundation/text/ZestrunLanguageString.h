#pragma once
// Zestrun::LanguageString — the arena's text table component; the same
// table as the campaign's, a kind of its own so that each front finds only
// its own table.

#include "engine/core/reflect/Reflection.h"
#include "foundation/text/LanguageStringBase.h"

namespace Zestrun {

class LanguageString : public LanguageStringBase {
    BD_REFLECT_OBJECT(LanguageString)
};

}  // namespace Zestrun
