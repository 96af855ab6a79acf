#pragma once
// TextResGroupEnum — the campaign's text groups. A value is the position of
// its section in every language file, so files list their sections in this
// order, one per value.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class TextResGroupEnum : int32_t {
    Attribute = 0,
    Rare = 1,
    Modifier = 2,
    ItemClass = 3,
    ItemType = 4,
    WeaponType = 5,
    Kingdom = 6,
    Char = 7,
    Map = 8,
    Stage = 9,
    Chapter = 10,
    Item = 11,
    Skill = 12,
    Rank = 13,
    ModifierTitle = 14,
    Extra = 15,
    Popup = 16,
    CutScene = 17,
    GuiTutor = 18,
    LogMessage = 19,
    TeamModifier = 20,
    Producer = 21,
    ItemDesc = 22,
    SkillDetail = 23,
    ItemmallTips = 24,
    StageQuestDesc = 25,
    LoadingTips = 26,
    UIText = 27,
};

void Reflect(engine::EnumBuilder<TextResGroupEnum>& e);
