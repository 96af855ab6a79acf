#pragma once
// engine::TextAsset — the bytes of a raw resources file (".txt", ".bytes",
// ".csv") or of a raw-bytes bundle entry, as they were stored.

#include <string>
#include <string_view>

#include "engine/content/assets/Asset.h"

namespace engine {

class TextAsset : public Asset {
    BD_REFLECT_OBJECT(TextAsset)
public:
    TextAsset() = default;
    explicit TextAsset(std::string bytes) : m_Bytes(std::move(bytes)) {}

    // The stored bytes, unchanged.
    const std::string& bytes() const { return m_Bytes; }
    // The bytes read as UTF-8 text (a leading byte-order mark dropped).
    std::string_view text() const;

    std::string m_Bytes;  // the file's bytes (a document may author them as "m_Bytes")
};

}  // namespace engine
