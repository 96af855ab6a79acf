#pragma once
// The content pack's text table as the run's live table, so screens show
// the texts a player reads rather than missing-text names.
#include "engine/content/Resources.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"

namespace shop_test {

inline void LoadTexts() { TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes")); }

}  // namespace shop_test
