#pragma once
// Base64 of the standard alphabet with '=' padding, the text form in which
// keys, signatures, cipher texts and digests travel.
//
// Encoding and the block decoding run through OpenSSL's EVP codec; the reader
// first checks the text itself, because the EVP block decoder neither rejects
// misplaced padding nor tells how many bytes the padding stood for.

#include <string>
#include <string_view>

class Base64 {
public:
    // The Base64 text of the bytes (empty for no bytes).
    static std::string Encode(std::string_view bytes);

    // The bytes of a Base64 text. ASCII white space (space, tab, CR, LF) is
    // skipped anywhere, as text files wrap or end their Base64 lines; anything
    // else outside the alphabet, a length that is not a multiple of 4 or a
    // '=' before the last two places throws FormatException.
    static std::string Decode(std::string_view text);
};
