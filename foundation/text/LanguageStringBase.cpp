/*
 * Looks up texts by position or by name in a list of languages, loading their source files on
 * first access if asked to. Lookups go through Item or getLangIndex, which trigger that load
 * before they touch the array. The pointers handed out point into _langArray and its groups, so a
 * reload or an added language can leave them dangling.
 */
#include "foundation/text/LanguageStringBase.h"

const LangStringContent* LanguageStringBase::defLang() { return Item(_defLangIndex); }

const LangStringContent* LanguageStringBase::Item(int32_t langIndex) {
    EnsureLoaded();
    if (langIndex < 0 || static_cast<size_t>(langIndex) >= _langArray.size()) return nullptr;
    return &_langArray[static_cast<size_t>(langIndex)];
}

const LangStringContent* LanguageStringBase::getContent(std::string_view langType) {
    const int32_t index = getLangIndex(langType);
    // The array is read directly here because getLangIndex has already run the load and checked
    // the position.
    return index < 0 ? nullptr : &_langArray[static_cast<size_t>(index)];
}

const LangStringGroupContent* LanguageStringBase::getGroupContent(std::string_view langType,
                                                                  std::string_view groupName) {
    const LangStringContent* lang = getContent(langType);
    return lang == nullptr ? nullptr : lang->getGroupContent(groupName);
}

int32_t LanguageStringBase::getLangIndex(std::string_view langType) {
    EnsureLoaded();
    // Counts down so that the last of several equal tags wins; testing i-- > 0 ends the unsigned
    // loop cleanly, also for an empty array.
    for (size_t i = _langArray.size(); i-- > 0;) {
        if (_langArray[i]._langType == langType) return static_cast<int32_t>(i);
    }
    return -1;
}

const LangStringGroupContent* LanguageStringBase::getDefLangGroupContent(std::string_view groupName) {
    const LangStringContent* lang = defLang();
    return lang == nullptr ? nullptr : lang->getGroupContent(groupName);
}

const std::string* LanguageStringBase::FindText(int32_t group, int32_t index) {
    const LangStringContent* lang = defLang();
    // Group and index are checked before each array access, so a bad address gives null and not an
    // exception.
    if (lang == nullptr || group < 0 || static_cast<size_t>(group) >= lang->_groupContent.size()) return nullptr;
    const auto& texts = lang->_groupContent[static_cast<size_t>(group)]._textArray;
    if (index < 0 || static_cast<size_t>(index) >= texts.size()) return nullptr;
    return &texts[static_cast<size_t>(index)];
}

// Can also be called directly to read the files again. The flag is set even when a file fails, so
// a missing file is not retried on every access; that language keeps the groups it had.
void LanguageStringBase::ReloadAllSourceTextFile() {
    for (auto& lang : _langArray) {
        if (lang.HasSourceText()) lang.LoadFileText();
    }
    loadTextFileDone = true;
}

void LanguageStringBase::AddLangContent(const LangStringContent* content) {
    // Growing the array may move its elements. A language added after the automatic load does not
    // have its source file read until ReloadAllSourceTextFile is called again.
    if (content != nullptr) _langArray.push_back(*content);
}

void LanguageStringBase::Reflect(engine::TypeBuilder<LanguageStringBase>& type) {
    type.Base<engine::Component>()
        .Field("_langArray", &LanguageStringBase::_langArray)
        .Field("_defLangIndex", &LanguageStringBase::_defLangIndex)
        .Field("autoLoadTextFile", &LanguageStringBase::autoLoadTextFile)
        .Field("loadTextFileDone", &LanguageStringBase::loadTextFileDone);
}

BD_REGISTER_TYPE(LanguageStringBase)
