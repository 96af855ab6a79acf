#pragma once
// The text writer and reader the table files go through.
//
// The CSV table serializer never opens files itself: its caller hands it a
// function that makes a writer (or reader) for a file name, so the caller
// decides the folder, the encoding on disk and what a missing file means.
// Writers take UTF-8 text; readers give the whole text as UTF-16 units,
// which is what the table reader counts in.

#include <memory>
#include <string>
#include <string_view>

class ICsvTextWriter {
public:
    virtual ~ICsvTextWriter() = default;
    virtual void Write(std::string_view text) = 0;  // UTF-8 text
    virtual void WriteLine() = 0;                   // the writer's own line end
    virtual void Close() {}
};

class ICsvTextReader {
public:
    virtual ~ICsvTextReader() = default;
    // The whole remaining text.
    virtual std::u16string ReadToEnd() = 0;
    virtual void Close() {}
};

// A writer into a string (UTF-8), with a chosen line end ("\n" by default).
class StringCsvTextWriter : public ICsvTextWriter {
public:
    explicit StringCsvTextWriter(std::string* target, std::string newLine = "\n")
        : m_Target(target), m_NewLine(std::move(newLine)) {}
    void Write(std::string_view text) override { m_Target->append(text); }
    void WriteLine() override { m_Target->append(m_NewLine); }

private:
    std::string* m_Target;  // the text written so far (owned by the caller)
    std::string m_NewLine;  // line end written by WriteLine
};

// A reader of UTF-8 text; a leading byte-order mark is dropped, broken
// sequences read as U+FFFD.
class StringCsvTextReader : public ICsvTextReader {
public:
    explicit StringCsvTextReader(std::string text) : m_Text(std::move(text)) {}
    std::u16string ReadToEnd() override;

private:
    std::string m_Text;  // what is left to read
};
