#pragma once
// One language of the text table: its tag and its groups in file order,
// read from (and written back to) the MultiLanguageTextFile form.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "foundation/text/LanguageStringGroupContent.h"

class LangStringContent {
    BD_REFLECT_RECORD(LangStringContent)
    std::string _langType;                             // language tag, the file's first line
    std::vector<LangStringGroupContent> _groupContent; // the groups in file order
    std::string _sourceTextFile;                       // text asset of this language: a resources path ("textres/lang_zh", ".txt" implied); empty: authored only

    // Whether the language has a source text to read.
    bool HasSourceText() const { return !_sourceTextFile.empty(); }

    // Reads the source text, a text asset in the resources folder (".txt"
    // added when the path has no extension). False when there is none, when
    // it cannot be read, or when its path would leave the resources folder
    // (".." or absolute; logged like a missing file), else as LoadFileText
    // of its text.
    bool LoadFileText();

    // The group at a position; throws ArgumentOutOfRangeException outside the list.
    const LangStringGroupContent& Item(int32_t groupIndex) const;

    // The last group of that name, or null.
    const LangStringGroupContent* getGroupContent(std::string_view groupName) const;
    // Position of the last group of that name, -1 when there is none.
    int32_t getGroupIndex(std::string_view groupName) const;

    // Reads a whole file text (a leading byte-order mark skipped, a blank
    // last line dropped). False, and nothing changed, when the text has no
    // lines or its first line (the tag) is empty.
    bool LoadFileText(std::string_view fileText);

    // Reads the lines of a file: tag, then group headers and texts. Lines
    // before the first header are discarded. False, and nothing changed,
    // without lines or with an empty first line.
    bool LoadTextLines(const std::vector<std::string>& lines, bool dropLastBlankLine);

    // The lines of the file form: the tag, then per group "[name]" and its
    // texts escaped (a text starting with '[' gets a backslash before it).
    std::vector<std::string> DumpTextLines() const;
};
