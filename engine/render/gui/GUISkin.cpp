/*
 * One table of names and member pointers serves both reflection and the check for empty styles, so
 * a style added to it is registered and tested together.
 */
#include "engine/render/gui/GUISkin.h"

BD_REGISTER_TYPE(engine::GUISkin)

namespace engine {

namespace {
using StyleField = std::string GUISkin::*;
struct NamedStyle {
    const char* name;
    StyleField field;
};
constexpr NamedStyle kStyles[] = {
    {"m_Box", &GUISkin::m_Box},           {"m_Button", &GUISkin::m_Button},
    {"m_Label", &GUISkin::m_Label},       {"m_Toggle", &GUISkin::m_Toggle},
    {"m_HorizontalSlider", &GUISkin::m_HorizontalSlider}, {"m_TextArea", &GUISkin::m_TextArea},
};
}  // namespace

void GUISkin::Reflect(TypeBuilder<GUISkin>& type) {
    type.Base<Asset>();
    for (const NamedStyle& s : kStyles) type.Field(s.name, s.field);
}

void GUISkin::SettleContent(std::vector<AssetProblem>& problems) {
    // Each empty style adds its own problem, so empty m_Box and m_Label are reported as "/m_Box"
    // and "/m_Label".
    for (const NamedStyle& s : kStyles)
        if ((this->*s.field).empty()) problems.push_back({std::string("/") + s.name, "a GUI skin's style has a name"});
}

}  // namespace engine
