/*
 * Registers LanguageString for reflection, adding no fields to its base.
 */
#include "foundation/text/LanguageString.h"

void LanguageString::Reflect(engine::TypeBuilder<LanguageString>& type) { type.Base<LanguageStringBase>(); }

BD_REGISTER_TYPE(LanguageString)
