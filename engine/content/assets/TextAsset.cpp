/*
 * Registers raw bytes as an asset and reads them as text without copying.
 */
#include "engine/content/assets/TextAsset.h"

BD_REGISTER_TYPE(engine::TextAsset)

namespace engine {

void TextAsset::Reflect(TypeBuilder<TextAsset>& type) { type.Base<Asset>().Field("m_Bytes", &TextAsset::m_Bytes); }

// The view points into m_Bytes, so it must not outlive the asset.
std::string_view TextAsset::text() const {
    std::string_view t(m_Bytes);
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    return t;
}

}  // namespace engine
