/*
 * Shows a battle-point gain on a tab's banner and reports an upgrade as one line to a listening
 * walk.
 */
#include "progression/upgrade/UpgradeParts.h"

#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "ui/popups/MenuWalkReport.h"

namespace upgrade_parts {

void Banner(const engine::Ref<engine::GameObject>& tips, const engine::Ref<engine::UIText>& text, int32_t gain) {
    if (engine::GameObject* t = tips.Get()) {
        t->SetActive(false);
        t->SetActive(true);
    }
    Put(text, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, 14), gain));
}

void SayUpgrade(const char* tab, int32_t charInfoId, const std::string& before, const std::string& after, int32_t gain) {
    // Leaving early avoids building the text. Tab "level", id 7, "3", "4" and gain 20 give
    // "upgrade: level 7 3->4 bp +20".
    if (!MenuWalkReport::Listening()) return;
    MenuWalkReport::Say(std::string("upgrade: ") + tab + " " + std::to_string(charInfoId) + " " + before + "->" + after +
                        " bp +" + std::to_string(gain));
}

}  // namespace upgrade_parts
