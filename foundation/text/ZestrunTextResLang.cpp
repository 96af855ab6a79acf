/*
 * Looks up arena texts in the live table and describes the component to reflection.
 */
#include "foundation/text/ZestrunTextResLang.h"

#include "engine/core/reflect/Reflection.h"
#include "foundation/text/CompositeFormat.h"

namespace Zestrun {

engine::Text TextResLang::get(TextResGroupEnum group, int32_t index) {
    LanguageString* table = textResInstance->Get();
    if (table == nullptr) return std::nullopt;
    // Only a null pointer leads to the fallback name; an empty stored text is returned as it is.
    if (const std::string* text = table->FindText(static_cast<int32_t>(group), index)) return *text;
    const std::string name = engine::TypeOf<TextResGroupEnum>()->EnumName(static_cast<int64_t>(group));
    return CompositeFormat::Format("TEXT_{0}_{1}", name, index);
}

void TextResLang::Reflect(engine::TypeBuilder<TextResLang>& type) {
    // textRes is inherited, so the cast retypes the member pointer to TextResLang.
    type.Base<engine::Component>().Field(
        "textRes", static_cast<engine::Ref<LanguageString> TextResLang::*>(&TextResLang::textRes));
}

BD_REGISTER_TYPE(TextResLang)

}  // namespace Zestrun
