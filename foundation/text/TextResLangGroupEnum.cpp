/*
 * Gives the campaign's text groups their reflected names, which TextResLang::MissingText looks up
 * to build placeholders.
 */
#include "foundation/text/TextResLangGroupEnum.h"

// This is the global enum, not the one of the same name in Zestrun; the parameter type keeps the
// two Reflect functions apart. The names reach visible text: group value 16 shows as "Popup" in a
// placeholder, so renaming an entry changes placeholders and log lines.
void Reflect(engine::EnumBuilder<TextResGroupEnum>& e) {
    using G = TextResGroupEnum;
    e.Value("Attribute", G::Attribute)
        .Value("Rare", G::Rare)
        .Value("Modifier", G::Modifier)
        .Value("ItemClass", G::ItemClass)
        .Value("ItemType", G::ItemType)
        .Value("WeaponType", G::WeaponType)
        .Value("Kingdom", G::Kingdom)
        .Value("Char", G::Char)
        .Value("Map", G::Map)
        .Value("Stage", G::Stage)
        .Value("Chapter", G::Chapter)
        .Value("Item", G::Item)
        .Value("Skill", G::Skill)
        .Value("Rank", G::Rank)
        .Value("ModifierTitle", G::ModifierTitle)
        .Value("Extra", G::Extra)
        .Value("Popup", G::Popup)
        .Value("CutScene", G::CutScene)
        .Value("GuiTutor", G::GuiTutor)
        .Value("LogMessage", G::LogMessage)
        .Value("TeamModifier", G::TeamModifier)
        .Value("Producer", G::Producer)
        .Value("ItemDesc", G::ItemDesc)
        .Value("SkillDetail", G::SkillDetail)
        .Value("ItemmallTips", G::ItemmallTips)
        .Value("StageQuestDesc", G::StageQuestDesc)
        .Value("LoadingTips", G::LoadingTips)
        .Value("UIText", G::UIText);
}

BD_REGISTER_TYPE(TextResGroupEnum)
