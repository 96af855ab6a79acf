/*
 * Gives bounds-checked access to the texts of one group and lists both fields for reflection. Item
 * hands out a reference into the stored array, so it stays good only while that array is
 * unchanged.
 */
#include "foundation/text/LanguageStringGroupContent.h"

#include "engine/core/errors/Exceptions.h"

const std::string& LangStringGroupContent::Item(int32_t textId) const {
    if (textId < 0 || static_cast<size_t>(textId) >= _textArray.size()) {
        throw ArgumentOutOfRangeException("Text index out of range: " + std::to_string(textId));
    }
    return _textArray[static_cast<size_t>(textId)];
}

void LangStringGroupContent::Reflect(engine::TypeBuilder<LangStringGroupContent>& type) {
    type.Field("_groupName", &LangStringGroupContent::_groupName)
        .Field("_textArray", &LangStringGroupContent::_textArray);
}

BD_REGISTER_TYPE(LangStringGroupContent)
