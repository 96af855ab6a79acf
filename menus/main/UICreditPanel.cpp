/*
 * Fills the credits text once at start and slows its scroll. The two steps are independent, so the
 * speed is set even when the text or the language table is absent.
 */
#include "menus/main/UICreditPanel.h"

#include <string>

#include "foundation/text/LanguageString.h"
#include "foundation/text/LanguageStringContent.h"
#include "foundation/text/TextResLang.h"

BD_REGISTER_TYPE(UICreditPanel)

void UICreditPanel::Reflect(engine::TypeBuilder<UICreditPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CreditText", &UICreditPanel::m_CreditText)
        .Field("m_ScrollAnimation", &UICreditPanel::m_ScrollAnimation);
}

void UICreditPanel::OnStarted() {
    if (engine::UIText* text = m_CreditText.Get()) {
        LanguageString* table = TextResLang::textResInstance->Get();
        const LangStringContent* lang = table ? table->getDefLangContent() : nullptr;
        const auto group = static_cast<size_t>(TextResGroupEnum::Producer);
        // The group must exist before it is indexed; a shorter table leaves the authored text
        // unchanged.
        if (lang && lang->_groupContent.size() > group) {
            // Starts from the authored text, and no break is put between it and the first line:
            // "A" plus the line "B" gives "AB" and a break.
            std::string credits = text->text();
            for (const std::string& line : lang->_groupContent[group]._textArray) credits.append(line).append("\n");
            text->SetText(std::move(credits));
        }
    }
    if (engine::Animator* scroll = m_ScrollAnimation.Get()) scroll->SetSpeed(SCROLL_SPEED);
}
