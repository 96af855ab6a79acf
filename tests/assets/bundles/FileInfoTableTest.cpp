// The file-info table reader: columns, rows, the signature, flags and the
// names that may reach a URL or a cache path.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/bundles/FileInfoTable.h"
#include "tests/assets/bundles/BundleTestKeys.h"

using Zestrun::FileInfoError;
using Zestrun::ReadFileInfoTable;

namespace {

// Two well-formed 32-digit hashes that differ, so a test can tell which row a value was read from.
const std::string kHash1 = "00112233445566778899aabbccddeeff";
const std::string kHash2 = "ffeeddccbbaa99887766554433221100";

// Lines of a table; Signed() appends the signature row over the lines the
// reader accepts (every line here but those named in `unsigned`).
struct TableText {
    // The first line is the header and the others are rows, with cells parted by tabs and no line
    // ends.
    std::vector<std::string> lines;
    // `skip` holds indexes into `lines` of rows the reader will refuse. They stay in the text but
    // are left out of the signature, as the reader signs only what it accepts. `sigFirst` puts the
    // signature row straight after the header, and `lower` writes its letters in lower case.
    std::string Signed(const std::vector<size_t>& skip = {}, bool sigFirst = false, bool lower = false) const {
        std::vector<std::string> signedLines;
        for (size_t i = 0; i < lines.size(); ++i)
            if (std::find(skip.begin(), skip.end(), i) == skip.end()) signedLines.push_back(lines[i]);
        std::string sig = Zestrun::SignFileInfoLines(signedLines, bundles_test::Keys().infoKeyPhrase);
        if (lower)
            for (char& c : sig) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The signature goes in the HASH column, every other cell empty.
        std::string sigRow;
        size_t column = 0;
        // Walks the header's cells to find the index of HASH, which is 2 for NAME, REFERID, HASH.
        // The header must have that cell, since finding it is the loop's only way out.
        for (size_t start = 0;; ++column) {
            const size_t tab = lines[0].find('\t', start);
            if (lines[0].substr(start, tab == std::string::npos ? std::string::npos : tab - start) == "HASH") break;
            start = tab + 1;
        }
        for (size_t i = 0; i < column; ++i) sigRow += "\t";
        sigRow += sig;
        // Fills the row up to the header's width. With four columns the header has 3 tabs and HASH
        // is at 2, so one more tab follows the signature.
        for (size_t i = column + 1, n = static_cast<size_t>(std::count(lines[0].begin(), lines[0].end(), '\t')); i <= n; ++i)
            sigRow += "\t";
        std::string text = lines[0] + "\n";
        if (sigFirst) text += sigRow + "\n";
        for (size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\n";
        if (!sigFirst) text += sigRow + "\n";
        return text;
    }
};

// Uses the same phrase as Signed(), so a signature differs only when the lines do.
Zestrun::FileInfoReadResult Read(const std::string& text) {
    return ReadFileInfoTable(text, bundles_test::Keys().infoKeyPhrase);
}

TEST(FileInfoTableTest, AMinimalTableReadsWithDefaults) {
    // Only the three columns a header cannot do without here; the length, CRC, enclose and
    // dependency checks below show the values a row gets when those columns are absent.
    TableText t{{"NAME\tREFERID\tHASH", "staticdata\t1\t" + kHash1, "prefab/units\t2\t" + kHash2}};
    const auto r = Read(t.Signed());
    EXPECT_EQ(r.flags, FileInfoError::SUCCESS);
    ASSERT_EQ(r.table->rows.size(), 2u);
    const auto row = r.table->Find("prefab/units");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->assetBundleHash.ToString(), kHash2);
    EXPECT_EQ(row->fileLength, 0);
    EXPECT_EQ(row->crc32, 0u);
    EXPECT_EQ(row->encloseVersion, 0);
    EXPECT_TRUE(row->dependencies().empty());
    EXPECT_EQ(r.table->rows[0]->assetBundleName, "staticdata") << "rows keep file order";
}

TEST(FileInfoTableTest, ColumnsInAnyOrderAndTheSignatureAnywhereReadTheSame) {
    // The CRC of `a` is the largest 32-bit value, which a signed read would lose. Row `b` names
    // its dependency by REFERID 1, not by the name `a`.
    TableText full{{"NAME\tREFERID\tHASH\tLENGTH\tCRC\tENCLOSE\tDEPEND", "a\t1\t" + kHash1 + "\t10\t4294967295\t1\t",
                    "b\t2\t" + kHash2 + "\t20\t7\t0\t1"}};
    // The same two rows with their columns moved, plus a column the reader does not know. It
    // ignores EXTRA as a value, yet the cell is part of the line and so is covered by the
    // signature.
    TableText reordered{{"HASH\tDEPEND\tNAME\tCRC\tREFERID\tLENGTH\tENCLOSE\tEXTRA",
                         kHash1 + "\t\ta\t4294967295\t1\t10\t1\tx", kHash2 + "\t1\tb\t7\t2\t20\t0\ty"}};
    // Four texts of the same content: signature last, signature first, signature in lower case,
    // and columns reordered.
    for (const std::string& text : {full.Signed(), full.Signed({}, true), full.Signed({}, false, true),
                                    reordered.Signed()}) {
        const auto r = Read(text);
        ASSERT_EQ(r.flags, FileInfoError::SUCCESS) << Zestrun::FileInfoErrorText(r.flags) << "\n" << text;
        const auto b = r.table->Find("b");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->fileLength, 20);
        EXPECT_EQ(b->crc32, 7u);
        EXPECT_EQ(r.table->Find("a")->crc32, 4294967295u);
        EXPECT_EQ(r.table->Find("a")->encloseVersion, 1);
        EXPECT_EQ(b->dependencyNames(), std::vector<std::string>{"a"});
    }
}

TEST(FileInfoTableTest, LineEndingsAndShortLinesAreReadAsWritten) {
    const std::vector<std::string> lines = {"NAME\tREFERID\tHASH", "a\t1\t" + kHash1};
    // Line ends are not part of what is signed, so one signature holds for all three spellings.
    const std::string sig = Zestrun::SignFileInfoLines(lines, bundles_test::Keys().infoKeyPhrase);
    // The text stops right after the signature without a line end, so the reader must also take an
    // unfinished last line.
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        // A blank line and a two-cell line are ignored and not signed.
        const std::string text = lines[0] + eol + eol + "x\t9" + eol + lines[1] + eol + "\t\t" + sig;
        const auto r = Read(text);
        EXPECT_EQ(r.flags, FileInfoError::SUCCESS) << Zestrun::FileInfoErrorText(r.flags);
        EXPECT_EQ(r.table->rows.size(), 1u);
    }
}

TEST(FileInfoTableTest, EveryLineEndSizesTheTableByTheRowsRead) {
    // The reader ends lines at LF, CR and CR LF alike; a table of CR-only
    // lines must fit its rows and name slots as well as an LF one.
    for (const std::string eol : {"\n", "\r", "\r\n"}) {
        // Small counts and a larger one, so that a size worked out from the wrong line count would
        // show up in the rows or in the lookups.
        for (const size_t rowCount : {2u, 3u, 20u}) {
            std::vector<std::string> lines = {"NAME\tREFERID\tHASH"};
            for (size_t i = 0; i < rowCount; ++i)
                lines.push_back("row" + std::to_string(i) + "\t" + std::to_string(i + 1) + "\t" + (i % 2 ? kHash2 : kHash1));
            const std::string sig = Zestrun::SignFileInfoLines(lines, bundles_test::Keys().infoKeyPhrase);
            std::string text;
            for (const auto& line : lines) text += line + eol;
            text += "\t\t" + sig + eol;
            SCOPED_TRACE(::testing::Message() << rowCount << " rows, line end " << (eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CR LF"));
            const auto r = Read(text);
            EXPECT_EQ(r.flags, FileInfoError::SUCCESS) << Zestrun::FileInfoErrorText(r.flags);
            // Stops here on a wrong count, before the lookups by name.
            ASSERT_EQ(r.table->rows.size(), rowCount);
            for (size_t i = 0; i < rowCount; ++i) {
                const auto row = r.table->Find("row" + std::to_string(i));
                ASSERT_TRUE(row);
                // Row i carries REFERID i + 1, so row0 must give 1. This shows that a lookup lands
                // on the right row and not merely on some row.
                EXPECT_EQ(row->referId, std::to_string(i + 1));
            }
            EXPECT_FALSE(r.table->Find("absent")) << "a name no row has is not found";
        }
    }
}

TEST(FileInfoTableTest, FlagsSayWhatWentWrong) {
    // `rows` counts the rows kept in spite of the flags; a table comes back in all these cases,
    // even for an empty reply. A row appended after signing is still read, hence 2 rows beside
    // BAD_SIGNATURE. A length of 12x is a format error, while 9223372036854775808, one past the
    // largest signed 64-bit value, is a general one. A refused row must be skipped in the
    // signature, or BAD_SIGNATURE is raised as well.
    struct Case {
        const char* what;
        std::string text;
        FileInfoError flags;
        size_t rows;
    } cases[] = {
        {"empty reply", "", FileInfoError::BAD_HEADER, 0},
        {"no HASH column", "NAME\tREFERID\nx\t1\n", FileInfoError::BAD_HEADER, 0},
        {"no signature", "NAME\tREFERID\tHASH\na\t1\t" + kHash1 + "\n", FileInfoError::BAD_SIGNATURE, 1},
        {"tampered row",
         TableText{{"NAME\tREFERID\tHASH\tLENGTH", "a\t1\t" + kHash1 + "\t10"}}.Signed() + "b\t2\t" + kHash2 + "\t5\n",
         FileInfoError::BAD_SIGNATURE, 2},
        {"12x length", TableText{{"NAME\tREFERID\tHASH\tLENGTH", "a\t1\t" + kHash1 + "\t12x"}}.Signed({1}),
         FileInfoError::FORMAT_EXCEPTION, 0},
        {"12x length, signed by a writer that kept the row",
         TableText{{"NAME\tREFERID\tHASH\tLENGTH", "a\t1\t" + kHash1 + "\t12x"}}.Signed(),
         FileInfoError::FORMAT_EXCEPTION | FileInfoError::BAD_SIGNATURE, 0},
        {"CRC below zero", TableText{{"NAME\tREFERID\tHASH\tCRC", "a\t1\t" + kHash1 + "\t-1"}}.Signed({1}),
         FileInfoError::GENERAL_EXCEPTION, 0},
        {"length past 64 bits",
         TableText{{"NAME\tREFERID\tHASH\tLENGTH", "a\t1\t" + kHash1 + "\t9223372036854775808"}}.Signed({1}),
         FileInfoError::GENERAL_EXCEPTION, 0},
        {"bad hash", TableText{{"NAME\tREFERID\tHASH", "a\t1\tnothex"}}.Signed({1}), FileInfoError::GENERAL_EXCEPTION, 0},
        {"repeated name", TableText{{"NAME\tREFERID\tHASH", "a\t1\t" + kHash1, "a\t2\t" + kHash2}}.Signed({2}),
         FileInfoError::GENERAL_EXCEPTION, 1},
        {"duplicate REFERID", TableText{{"NAME\tREFERID\tHASH", "a\t1\t" + kHash1, "b\t1\t" + kHash2}}.Signed(),
         FileInfoError::DUPLICATE_REFER_ID, 2},
    };
    for (const Case& c : cases) {
        const auto r = Read(c.text);
        // Compares the whole set of flags, so one flag too many fails the case just as a missing
        // one does.
        EXPECT_EQ(r.flags, c.flags) << c.what << ": " << Zestrun::FileInfoErrorText(r.flags);
        EXPECT_EQ(r.table->rows.size(), c.rows) << c.what;
    }
    // The names come out in the function's own order, since the combined value does not keep the
    // order it was written in.
    EXPECT_EQ(Zestrun::FileInfoErrorText(FileInfoError::BAD_SIGNATURE | FileInfoError::BAD_DEPENDENCY),
              "BAD_DEPENDENCY, BAD_SIGNATURE");
    EXPECT_EQ(Zestrun::FileInfoErrorText(FileInfoError::SUCCESS), "SUCCESS");
}

TEST(FileInfoTableTest, DependenciesResolveByReferIdAndMissingOnesAreFlagged) {
    // Row `dup` repeats the REFERID of `a`. Row `c` asks for 1+9, where 1 is found and 9 belongs
    // to no row, which raises BAD_DEPENDENCY. Row `d` ends in a plus sign, which leaves an empty
    // second piece.
    TableText t{{"NAME\tREFERID\tHASH\tDEPEND", "a\t1\t" + kHash1 + "\t", "dup\t1\t" + kHash2 + "\t",
                 "c\t3\t" + kHash1 + "\t1+9", "d\t4\t" + kHash1 + "\t1+"}};
    const auto r = Read(t.Signed());
    EXPECT_EQ(r.flags, FileInfoError::DUPLICATE_REFER_ID | FileInfoError::BAD_DEPENDENCY)
        << Zestrun::FileInfoErrorText(r.flags);
    EXPECT_EQ(r.table->Find("c")->dependencyNames(), std::vector<std::string>{"a"}) << "REFERID 1 is the first row's";
    EXPECT_EQ(r.table->Find("d")->dependencyNames(), std::vector<std::string>{"a"}) << "an empty piece matches nothing";
    // The later row with a repeated REFERID loses it but stays in the table under its name.
    EXPECT_FALSE(r.table->Find("dup")->referId);
}

TEST(FileInfoTableTest, NamesThatAreNoDeliveryNamesFailTheirRow) {
    // Covers a parent step, an empty segment, a dot segment, a backslash, a space, a leading
    // slash, a name of 129 characters and a question mark.
    for (const std::string& name : std::vector<std::string>{"../etc", "a//b", "a/./b", "a\\b", "a b", "/abs", std::string(129, 'n'), "a?b"}) {
        TableText t{{"NAME\tREFERID\tHASH", name + "\t1\t" + kHash1, "ok\t2\t" + kHash2}};
        // The refused row is signed here too, so other flags may be raised beside the expected
        // one; that is why the next line tests a single flag.
        const auto r = Read(t.Signed());
        EXPECT_TRUE(HasFlag(r.flags, FileInfoError::GENERAL_EXCEPTION)) << name;
        EXPECT_FALSE(r.table->Find(name)) << name;
        // One bad name costs only its own row.
        EXPECT_TRUE(r.table->Find("ok")) << name;
    }
}

TEST(FileInfoTableTest, DependencyCyclesAreFoundAndLeakNothing) {
    // The edges are a to b and b to a, self to self, c to a, and e to c. Only a, b and self can
    // get back to themselves; c and e lead into the loop from outside.
    TableText t{{"NAME\tREFERID\tHASH\tDEPEND", "a\t1\t" + kHash1 + "\t2", "b\t2\t" + kHash1 + "\t1",
                 "c\t3\t" + kHash1 + "\t1", "self\t4\t" + kHash1 + "\t4", "e\t5\t" + kHash1 + "\t3"}};
    auto r = Read(t.Signed());
    EXPECT_EQ(r.flags, FileInfoError::SUCCESS) << "the reader keeps its flags; cycles are the loader's to refuse";
    EXPECT_TRUE(r.table->LiesOnDependencyCycle("a"));
    EXPECT_TRUE(r.table->LiesOnDependencyCycle("b"));
    EXPECT_TRUE(r.table->LiesOnDependencyCycle("self"));
    EXPECT_FALSE(r.table->LiesOnDependencyCycle("c")) << "c only reaches a cycle";
    EXPECT_FALSE(r.table->LiesOnDependencyCycle("e"));
    // Keeps one row of the loop beyond its table. The row `b` it depends on may be gone by then,
    // so the names must not be read through the table or through the other row.
    const auto kept = r.table->Find("a");
    r.table.reset();
    EXPECT_EQ(kept->dependencyNames(), std::vector<std::string>{"b"}) << "a row kept past its table keeps its names";
}

}  // namespace
