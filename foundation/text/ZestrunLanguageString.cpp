/*
 * Registers LanguageString with reflection under LanguageStringBase, adding no fields of its own.
 */
#include "foundation/text/ZestrunLanguageString.h"

namespace Zestrun {

void LanguageString::Reflect(engine::TypeBuilder<LanguageString>& type) { type.Base<LanguageStringBase>(); }

BD_REGISTER_TYPE(LanguageString)

}  // namespace Zestrun
