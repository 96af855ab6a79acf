#pragma once
// JSONObjectParser — JSON text to a JSONObject tree and back.
//
// The reader is lenient, and its rules decide which reply texts the game
// accepts: single-quoted strings, unquoted keys, "//" line comments between
// tokens, trailing commas, the bare words true/false/null in any letter case,
// and the escapes \n \r \t \uXXXX \xXX (any other escaped character stands for
// itself). Syntax errors throw FormatException with one of the messages
// "bad JSON, missing ,", "bad JSON, missing :", "bad JSON, unknown token";
// input nested deeper than MAX_PARSE_DEPTH containers throws
// "bad JSON, nested too deep" before the stack is at risk. An absent, empty or
// blank text reads as an absent value, and text after the first value is
// ignored. Strings and keys are UTF-8 whatever the text held: each broken
// UTF-8 sequence in them reads as one U+FFFD.
//
// Numbers: a bare token that reads as a 32-bit integer becomes an INT32
// number; one that reads as a float keeps its source text as the token, so it
// prints back exactly as written.
//
// The writers produce compact text (print) or a tab-indented layout
// (formatJSONObject). Keys and strings are escaped alike, and every control
// character below U+0020 is escaped, so printed text always reads back to the
// same tree. A number whose text would not read back as a number (NaN or
// an infinity without a token, a token such as "Infinity" set through str)
// prints as null with a warning. Both cut nesting at MAX_DEPTH levels with the warning
// "reached max depth!".
//
// All operations are static; each parse call keeps its own scratch storage,
// so parsing is re-entrant.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/JSONNodeArena.h"
#include "foundation/json/JSONObject.h"

class JSONObjectParser {
public:
    static constexpr int MAX_DEPTH = 200;        // container levels the printers write in full
    static constexpr int MAX_PARSE_DEPTH = 200;  // container levels the reader accepts

    // Scratch state of one top-level parse call.
    class ParseReuseStorage {
    public:
        std::string m_stringBuilder;       // buffer for strings holding escapes; emptied each time it is handed out
        int m_depth = 0;                   // containers currently open
        std::vector<std::string_view> m_keys;  // keys of the open objects, innermost last: slices of the text or the arena
        std::vector<JSONObjectPtr> m_values;  // values of the open containers, innermost last
        JSONNodeArena* m_arena = nullptr;  // memory of the values read, made on first use
        std::optional<JSONNodeArena::BuildScope> m_building;  // makes m_arena this thread's building arena

        ParseReuseStorage() = default;
        ~ParseReuseStorage() {
            m_building.reset();
            if (m_arena) m_arena->Finish();
        }
        ParseReuseStorage(const ParseReuseStorage&) = delete;
        ParseReuseStorage& operator=(const ParseReuseStorage&) = delete;

        // The text buffer, emptied.
        std::string& GetStringBuilder() {
            m_stringBuilder.clear();
            return m_stringBuilder;
        }

        // The arena for this parse's values.
        JSONNodeArena* Arena() {
            if (!m_arena) {
                m_arena = JSONNodeArena::Create();
                m_building.emplace(m_arena);  // the containers' lists go into it too
            }
            return m_arena;
        }
    };

    // A converter from a T to a JSON value (used by CreateArrayFrom).
    template <typename T>
    using ToJSONObjectDelegate = std::function<JSONObjectPtr(const T&)>;

    JSONObjectParser() = delete;

    // The first value of the text, or absent for an empty or blank text.
    static JSONObjectPtr parseJSONObject(std::string_view str);
    // The value at startPos (after whitespace) and, in endPos, the position
    // after it; absent when the text ends first (endPos = where it ended). A
    // container that the end of the text closes ends at the text's length.
    static JSONObjectPtr parseJSONObject(std::string_view str, std::size_t startPos, std::size_t& endPos);
    // A quoted (double or single quote at startPos) or bare string with its
    // escapes resolved; endPos is the position after it.
    static std::string parseQuotedEscapeString(std::string_view sourceStr, std::size_t startPos, std::size_t& endPos);
    // Up to maxCharCount hexadecimal digits from startPos; endPos is after the
    // last digit read; no digit gives 0.
    static int parseHexNumber(std::string_view sourceStr, std::size_t startPos, int maxCharCount, std::size_t& endPos);

    // Compact text with MAX_DEPTH levels; an absent value prints "null".
    static std::string print(const JSONObjectPtr& jsonObj);
    static std::string printJSONObject(const JSONObjectPtr& jsonObj);
    // Appends compact text with remainDepth container levels left.
    static void printJSONObject(const JSONObjectPtr& jsonObj, std::string& strbld, int remainDepth);
    static void printJSONObject(const JSONObject* jsonObj, std::string& strbld, int remainDepth);

    // Tab-indented text from level 0 at the start of a line.
    static std::string formatJSONObject(const JSONObjectPtr& jsonObj);
    // Appends indented text at level depth; startOfLine tells whether the
    // output is at the start of a line.
    static void formatJSONObject(const JSONObjectPtr& jsonObj, std::string& strbld, int depth, bool startOfLine);
    static void formatJSONObject(const JSONObject* jsonObj, std::string& strbld, int depth, bool startOfLine);

    // Appends the text in double quotes with escapes; an absent text appends null.
    static void appendQuotedEscapeString(std::string& strbld, const std::optional<std::string>& sourceStr);
    static void appendQuotedEscapeText(std::string& strbld, const JSONText& sourceStr);

    // jsonObj->ni() and jsonObj->nf(); an absent value throws ArgumentException.
    static int getInt(const JSONObjectPtr& jsonObj);
    static float getFloat(const JSONObjectPtr& jsonObj);

    // Calls action on every element of the container's list in order; a value
    // without a list throws InvalidOperationException.
    static void ForEach(const JSONObjectPtr& arrayjson, const std::function<void(const JSONObjectPtr&)>& action);

    // A new array of the converter's result for every item, in order; absent
    // results are left out.
    template <typename Sequence>
    static JSONObjectPtr CreateArrayFrom(const Sequence& items,
                                         const ToJSONObjectDelegate<typename Sequence::value_type>& converter) {
        JSONObjectPtr array = JSONObject::CreateJSONArray();
        for (const auto& item : items) array->Add(converter(item));
        return array;
    }

private:
    static JSONObjectPtr ParseValue(std::string_view s, std::size_t p, std::size_t& endPos, ParseReuseStorage& st);
    static JSONObjectPtr ParseObject(std::string_view s, std::size_t p, std::size_t& endPos, ParseReuseStorage& st);
    static JSONObjectPtr ParseArray(std::string_view s, std::size_t p, std::size_t& endPos, ParseReuseStorage& st);
    // A quoted or bare string with its escapes resolved: a slice of s, or a
    // view of the storage's text buffer that lasts until its next use.
    static std::string_view ReadString(std::string_view s, std::size_t p, std::size_t& endPos,
                                       ParseReuseStorage& st);
    static JSONObjectPtr ReadToken(std::string_view token, ParseReuseStorage& st);
    static std::size_t SkipWhitespace(std::string_view s, std::size_t p);
    static void EnterContainer(ParseReuseStorage& st);
    static void AppendEscaped(std::string& out, std::string_view text);
};
