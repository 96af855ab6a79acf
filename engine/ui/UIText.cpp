#include "engine/ui/UIText.h"

namespace engine {

BD_REGISTER_TYPE(UIText)

namespace {
std::string* TextOf(UIText& t) { return const_cast<std::string*>(&t.text()); }
}  // namespace

void UIText::Reflect(TypeBuilder<UIText>& type) {
    type.Base<Component>().FieldAt("text", &TextOf, Private | SerializeField).Field("m_Color", &UIText::m_Color);
}

}  // namespace engine
