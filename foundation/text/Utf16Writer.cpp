/*
 * Builds UTF-8 from single UTF-16 units by holding a high surrogate in m_PendingHigh until the
 * next append or the end decides whether it pairs.
 */
#include "foundation/text/Utf16Writer.h"

#include "foundation/text/Utf16.h"

void Utf16Writer::AppendUnit(char16_t unit)
{
    if (m_PendingHigh != 0) {
        if (Utf16::IsLowSurrogate(unit)) {
            Utf16::AppendCodePoint(m_Target, Utf16::CombineSurrogates(m_PendingHigh, unit));
            m_PendingHigh = 0;
            return;
        }
        // Control then falls through, so the new unit is still handled: D83D, D83D, DE00 gives
        // U+FFFD followed by U+1F600.
        FlushPending();
    }
    if (Utf16::IsHighSurrogate(unit)) {
        m_PendingHigh = unit;
        return;
    }
    Utf16::AppendCodePoint(m_Target, unit);  // a lone low surrogate becomes U+FFFD
}

void Utf16Writer::AppendCodePoint(char32_t codePoint)
{
    if (m_PendingHigh != 0) FlushPending();
    Utf16::AppendCodePoint(m_Target, codePoint);
}

void Utf16Writer::AppendUtf8(std::string_view text)
{
    if (m_PendingHigh != 0) FlushPending();
    m_Target.append(text);
}

void Utf16Writer::FlushPending()
{
    Utf16::AppendCodePoint(m_Target, Utf16::REPLACEMENT_CHAR);
    m_PendingHigh = 0;
}
