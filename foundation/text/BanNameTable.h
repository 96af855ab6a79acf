#pragma once
// Zestrun::BanNameTable — banned words in a radix tree, to test and mask
// player-chosen names.
//
// Words and texts are compared in a normalised form: Unicode compatibility
// composition (NFKC), then the root locale's lower case, so full-width
// letters, ligatures and capitals do not hide a banned word. The tree works
// on UTF-16 units throughout; the UTF-8 entry points convert at entry and
// back at exit (broken UTF-8 reads as U+FFFD).
//
// A node holds the units it adds to the path from the root (`portion`),
// whether a word ends after it, and its children keyed by the first unit of
// their portion. Portions are matched against a text with the root
// collator over the portion's length, never reading past the text.
//
// Every walk is a loop, not a recursion, so a long word or a deep chain of
// prefixes cannot exhaust the stack. Words that normalise to nothing are
// not added: an empty word would end at the root and match everywhere.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zestrun {

class BanNameTable {
public:
    class StringNode {
    public:
        using ChildMap = std::map<char16_t, std::unique_ptr<StringNode>>;

        std::u16string portion;             // units this node adds to the path from the root
        bool isName = false;                // a banned word ends after this node's portion
        std::unique_ptr<ChildMap> children;  // by first unit of the child's portion; null while none

        StringNode() = default;
        StringNode(std::u16string_view portion, bool isName) : portion(portion), isName(isName) {}

        // Inserts the normalised word's units from `start` below this node.
        void Add(std::u16string_view word, int32_t start);
        // Whether the word's units from `start` are exactly a word below this node.
        bool Contains(std::u16string_view word, int32_t start) const;
        // Whether a word below this node begins at `start`; `end` receives the
        // end of the longest one, -1 when there is none. True when end > 0.
        bool StartsWithAny(std::u16string_view word, int32_t start, int32_t& end) const;
        // Leading units of `portion` equal, unit by unit, to the word's units from `start`.
        int32_t CommonLengthToStr(std::u16string_view word, int32_t start) const;
        // 0 when the word's units from `start` collate equal to the whole
        // portion (compared over the portion's length, clipped at the word's end).
        int32_t CompareForSearch(std::u16string_view word, int32_t start) const;

        // The child keyed by `unit`, or null.
        StringNode* Child(char16_t unit) const;
    };

    std::unique_ptr<StringNode> rootNode;  // null while the table is empty

    // NFKC, then lower case (root locale).
    static std::string ToNormalizeString(std::string_view text);
    static std::u16string ToNormalizeString(std::u16string_view text);
    // The normalised text, with two lists of equal length pairing, piece by
    // piece, the end of each piece in `text` with its end in the result.
    static std::u16string ToNormalizeString(std::u16string_view text, std::vector<int32_t>& wordPositions,
                                            std::vector<int32_t>& normalizedPositions);

    // Inserts the normalised word; one that normalises to nothing is ignored.
    void Add(std::string_view word);
    void Add(std::u16string_view word);
    // Whether the normalised text is exactly a banned word.
    bool Contains(std::string_view text) const;
    // Whether a banned word begins at `start` of an already normalised text;
    // `end` receives the end of the longest one (-1 when none). True when end > 0.
    bool StartsWithAny(std::u16string_view normalized, int32_t start, int32_t& end) const;
    // Whether a banned word occurs anywhere in the normalised text.
    bool ContainsAny(std::string_view text) const;
    // The text with every banned word masked by `replacement`, one per unit of
    // the composed (NFC) text the word covers; the text as given when none occurs.
    std::string Replace(std::string_view text, char16_t replacement) const;
    std::u16string Replace(std::u16string_view text, char16_t replacement) const;

    // Unicode normalisation form C.
    static std::u16string ToComposed(std::u16string_view text);
    // The root collator's verdict on two unit ranges: 0 when equal.
    static int32_t Collate(std::u16string_view a, std::u16string_view b);
};

}  // namespace Zestrun
