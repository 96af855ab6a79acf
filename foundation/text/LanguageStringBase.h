#pragma once
// LanguageStringBase — the text table of one or more languages, the shared
// body of the campaign's LanguageString and the arena's copy.
//
// Texts are addressed by group position and index within the language at
// _defLangIndex. With autoLoadTextFile, the first access through the
// accessors below reads every language from its source text once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/text/LanguageStringContent.h"
#include "foundation/text/MultiLanguageTextFile.h"

class LanguageStringBase : public engine::Component {
    BD_REFLECT_OBJECT(LanguageStringBase)
    std::vector<LangStringContent> _langArray;  // one entry per language
    int32_t _defLangIndex = 0;                  // position in _langArray of the language in use
    bool autoLoadTextFile = false;              // read the languages from their sources on first access
    bool loadTextFileDone = false;              // that read has run (never cleared)

    // The language in use, or null when _defLangIndex is outside the array.
    const LangStringContent* defLang();
    // The language at a position, or null outside the array.
    const LangStringContent* Item(int32_t langIndex);
    // The last language of that tag (exact comparison), or null.
    const LangStringContent* getContent(std::string_view langType);
    // That language's last group of that name, or null.
    const LangStringGroupContent* getGroupContent(std::string_view langType, std::string_view groupName);
    // Position of the last language of that tag, -1 when there is none.
    int32_t getLangIndex(std::string_view langType);
    const LangStringContent* getDefLangContent() { return defLang(); }
    const LangStringGroupContent* getDefLangGroupContent(std::string_view groupName);

    // The text at (group position, index) of the language in use, or null
    // when the table holds no such text. The hit path is two array lookups.
    const std::string* FindText(int32_t group, int32_t index);

    // Reads every language that has a source text; then sets loadTextFileDone.
    void ReloadAllSourceTextFile();

    // Appends a copy of the language; null is ignored.
    void AddLangContent(const LangStringContent* content);

    static std::vector<std::string> SplitFileLine(std::string_view text) {
        return MultiLanguageTextFile::SplitFileLine(text);
    }
    static std::string FromEscapedString(std::string_view text) {
        return MultiLanguageTextFile::FromEscapedString(text);
    }
    static std::string ToEscapedString(std::string_view text) { return MultiLanguageTextFile::ToEscapedString(text); }

private:
    void EnsureLoaded() {
        if (autoLoadTextFile && !loadTextFileDone) ReloadAllSourceTextFile();
    }
};
