/*
 * Gives the arena's text groups their reflected names, each spelled like its enumerator.
 */
#include "foundation/text/TextResGroupEnum.h"

namespace Zestrun {

// A group added to the enum needs an entry here too, or the builder gets no name for it.
void Reflect(engine::EnumBuilder<TextResGroupEnum>& e) {
    using G = TextResGroupEnum;
    e.Value("Attribute", G::Attribute)
        .Value("UILabel", G::UILabel)
        .Value("Text", G::Text)
        .Value("PanelTitle", G::PanelTitle)
        .Value("Char", G::Char)
        .Value("Bullet", G::Bullet)
        .Value("GuiTutor", G::GuiTutor)
        .Value("Skill", G::Skill)
        .Value("Popup", G::Popup)
        .Value("LoadingTips", G::LoadingTips);
}

BD_REGISTER_TYPE(TextResGroupEnum)

}  // namespace Zestrun
