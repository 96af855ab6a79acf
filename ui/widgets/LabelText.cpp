#include "ui/widgets/LabelText.h"

#include "foundation/text/ZestrunTextResLang.h"

BD_REGISTER_TYPE(Zestrun::LabelText)

namespace Zestrun {

void LabelText::Reflect(engine::TypeBuilder<LabelText>& type) {
    type.Base<engine::UIText>().Field("m_TextIndex", &LabelText::m_TextIndex);
}

// Reading takes the table text once: the label is logically unchanged (it
// shows what it was authored to show), so the read stays const to callers.
const std::string& LabelText::text() const {
    if (!m_LoadedLocalText && m_TextIndex > 0) {
        auto* self = const_cast<LabelText*>(this);
        self->m_LoadedLocalText = true;
        const engine::Text t = TextResLang::get(TextResGroupEnum::UILabel, m_TextIndex);
        self->engine::UIText::SetText(t.value_or(std::string()));
    }
    return engine::UIText::text();
}

void LabelText::SetText(std::string value) { engine::UIText::SetText(std::move(value)); }

}  // namespace Zestrun
