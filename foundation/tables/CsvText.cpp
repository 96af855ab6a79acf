/*
 * Hands over the held text as UTF-16 units and empties the reader behind it.
 */
#include "foundation/tables/CsvText.h"

#include "foundation/text/Utf16.h"

std::u16string StringCsvTextReader::ReadToEnd() {
    std::string_view text = m_Text;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::u16string out = Utf16::ToUtf16(text);
    m_Text.clear();
    return out;
}
