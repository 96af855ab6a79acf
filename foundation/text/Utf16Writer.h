#pragma once
// Utf16Writer — appends UTF-16 code units (as they come from "\uXXXX" or
// "\xXXXX" escapes) to a UTF-8 string.
//
// An escape can name half of a surrogate pair; the character only exists
// once both halves are seen. The writer keeps a pending high surrogate and
// pairs it with a following low one. Anything else that arrives after a high
// surrogate — another unit, plain text, or the end — turns the lone half into
// U+FFFD first, so the output is always well-formed UTF-8 and no character
// is lost or merged with its neighbour.

#include <string>
#include <string_view>

class Utf16Writer {
public:
    explicit Utf16Writer(std::string& target) : m_Target(target) {}
    ~Utf16Writer() { Finish(); }
    Utf16Writer(const Utf16Writer&) = delete;
    Utf16Writer& operator=(const Utf16Writer&) = delete;

    // Appends one 16-bit unit, pairing surrogates.
    void AppendUnit(char16_t unit);

    // Appends a whole code point (U+FFFD for surrogates and out-of-range values).
    void AppendCodePoint(char32_t codePoint);

    // Appends UTF-8 text or one byte of it unchanged.
    void AppendUtf8(std::string_view text);
    void AppendByte(char byte)
    {
        if (m_PendingHigh != 0) FlushPending();
        m_Target.push_back(byte);
    }

    // Ends the text: a pending high surrogate becomes U+FFFD. Safe to call twice.
    void Finish()
    {
        if (m_PendingHigh != 0) FlushPending();
    }

private:
    void FlushPending();

    std::string& m_Target;       // the UTF-8 text being built
    char16_t m_PendingHigh = 0;  // a high surrogate waiting for its low half, or 0
};
