/*
 * Serves texts from the live table by group and index, and falls back to a logged placeholder on a
 * miss, so callers get a string either way.
 */
#include "foundation/text/TextResLang.h"

#include "engine/core/app/Log.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/text/CompositeFormat.h"

std::string TextResLang::MissingText(TextResGroupEnum group, int32_t index) {
    const std::string name = engine::TypeOf<TextResGroupEnum>()->EnumName(static_cast<int64_t>(group));
    return CompositeFormat::Format("TEXT_{0}_{1}", name, index);
}

std::string TextResLang::get(TextResGroupEnum group, int32_t index) {
    // The table is fetched afresh on each call because replaceTextResInstance can swap it between
    // calls.
    if (LanguageString* table = textResInstance->Get()) {
        if (const std::string* text = table->FindText(static_cast<int32_t>(group), index)) return *text;
    }
    std::string missing = MissingText(group, index);
    engine::Log::Warning("Missing Text: " + missing);
    return missing;
}

void TextResLang::Reflect(engine::TypeBuilder<TextResLang>& type) {
    // The field is inherited, so its member pointer has the base class's type; the cast turns it
    // into one of TextResLang.
    type.Base<engine::Component>().Field(
        "textRes", static_cast<engine::Ref<LanguageString> TextResLang::*>(&TextResLang::textRes));
}

BD_REGISTER_TYPE(TextResLang)
