/*
 * Reads one language from a line-based text file and writes it back in the same form. Loading runs
 * from the path to the file text, then to lines, and LoadTextLines turns those into groups. It
 * replaces the tag and groups only once the lines are parsed, so a failed load leaves the earlier
 * content in place. A text's position in its group is its address, so the order of lines matters.
 */
#include "foundation/text/LanguageStringContent.h"

#include <filesystem>

#include "engine/core/app/Log.h"
#include "engine/io/ResourcePath.h"
#include "engine/io/ReadFile.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/text/MultiLanguageTextFile.h"

const LangStringGroupContent& LangStringContent::Item(int32_t groupIndex) const {
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= _groupContent.size()) {
        throw ArgumentOutOfRangeException("Group index out of range: " + std::to_string(groupIndex));
    }
    return _groupContent[static_cast<size_t>(groupIndex)];
}

const LangStringGroupContent* LangStringContent::getGroupContent(std::string_view groupName) const {
    const int32_t index = getGroupIndex(groupName);
    return index < 0 ? nullptr : &_groupContent[static_cast<size_t>(index)];
}

int32_t LangStringContent::getGroupIndex(std::string_view groupName) const {
    // Searches from the end, so a later group hides an earlier one of the same name.
    for (size_t i = _groupContent.size(); i-- > 0;) {
        if (_groupContent[i]._groupName == groupName) return static_cast<int32_t>(i);
    }
    return -1;
}

bool LangStringContent::LoadFileText() {
    if (!HasSourceText()) return false;
    // The path is resolved before any file access, and a refused path ends the load here.
    const std::optional<std::filesystem::path> path = engine::ResolveResourcePath(_sourceTextFile);
    if (!path) {
        engine::Log::Error("Language text refused, not a resource path: " + _sourceTextFile);
        return false;
    }
    std::string text;
    std::string error;
    switch (engine::ReadFile(*path, text, &error)) {
        case engine::ReadStatus::Ok: return LoadFileText(text);
        case engine::ReadStatus::NotFound: engine::Log::Error("Language text not found: " + path->string()); return false;
        case engine::ReadStatus::Error: engine::Log::Error("Language text not readable: " + error); return false;
    }
    return false;
}

bool LangStringContent::LoadFileText(std::string_view fileText) {
    // The UTF-8 mark is three bytes long. Left in, it would become part of the language tag on the
    // first line, and exact tag lookups would miss.
    if (MultiLanguageTextFile::HasByteOrderMark(fileText)) fileText.remove_prefix(3);
    return LoadTextLines(MultiLanguageTextFile::SplitFileLine(fileText), true);
}

bool LangStringContent::LoadTextLines(const std::vector<std::string>& lines, bool dropLastBlankLine) {
    if (lines.empty() || lines[0].empty()) return false;
    // Groups are collected in a local list and moved into the object at the end.
    std::vector<LangStringGroupContent> groups;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Tests the raw line before unescaping, so a text whose '[' has a backslash before it is
        // not taken for a header.
        if (!line.empty() && line[0] == '[') {
            LangStringGroupContent group;
            // Uses the last ']', so a name may contain one: "[a]b]" gives "a]b". Anything after it
            // is ignored, and without a ']' the rest of the line is the name.
            const size_t close = line.rfind(']');
            group._groupName = close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
            groups.push_back(std::move(group));
            continue;
        }
        // Only the very last line is dropped when blank. A blank line elsewhere counts as a text,
        // which keeps the indexes of the texts after it.
        if (dropLastBlankLine && i + 1 == lines.size() && line.empty()) break;
        if (!groups.empty()) groups.back()._textArray.push_back(MultiLanguageTextFile::FromEscapedString(line));
    }
    _langType = lines[0];
    _groupContent = std::move(groups);
    return true;
}

// Gives lines that LoadTextLines can read back. The source path is not among them.
std::vector<std::string> LangStringContent::DumpTextLines() const {
    std::vector<std::string> lines;
    lines.push_back(_langType);
    for (const auto& group : _groupContent) {
        lines.push_back("[" + group._groupName + "]");
        for (const auto& text : group._textArray) {
            std::string escaped = MultiLanguageTextFile::ToEscapedString(text);
            // Without the extra escape character, reading the line back would start a new group
            // instead of adding a text.
            if (!text.empty() && text[0] == '[') escaped.insert(escaped.begin(), MultiLanguageTextFile::charEscape);
            lines.push_back(std::move(escaped));
        }
    }
    return lines;
}

void LangStringContent::Reflect(engine::TypeBuilder<LangStringContent>& type) {
    type.Field("_langType", &LangStringContent::_langType)
        .Field("_groupContent", &LangStringContent::_groupContent)
        .Field("_sourceTextFile", &LangStringContent::_sourceTextFile);
}

BD_REGISTER_TYPE(LangStringContent)
