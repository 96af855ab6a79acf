#pragma once
// UICharSelectBox — a box of the character list and the unlock view: face,
// name, level, the shards toward the next rarity (owned) or toward
// unlocking (not owned) as text and bar, and the marks: check (an upgrade
// is possible now / it can be unlocked now), can-unlock, cannot-unlock,
// can-try and super transform. CompareTo is the order of both lists.
//
// A shard cost of 0 or less (a definition authored without one) reads as
// already reached: a full bar, "have/0", a percent of 100; nothing divides
// by it. A character without a default weapon has no weapon upgrade.
// Every part is optional.

#include <cstdint>
#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/UIFaceIcon.h"

class CharAttrib;
class CharInfo;

class UICharSelectBox : public engine::Component {
    BD_REFLECT_OBJECT(UICharSelectBox)
public:
    engine::Ref<UIFaceIcon> m_UnitFace;
    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<engine::UIText> m_CharLevel;
    engine::Ref<engine::UIText> m_ShardText;            // "have/need"
    engine::Ref<engine::Image> m_ShardProgressBar;      // filled 0..1
    engine::Ref<engine::GameObject> m_LevelGroup;       // shown for owned characters
    engine::Ref<engine::GameObject> m_CanUnlockGroup;
    engine::Ref<engine::GameObject> m_CannotUnlockGroup;
    engine::Ref<engine::GameObject> m_CanTryGroup;
    engine::Ref<engine::GameObject> m_CheckMark;
    engine::Ref<engine::GameObject> m_SuperTransformMark;

    std::shared_ptr<CharAttrib> m_TargetCharAttrib;  // the owned character, or null

    // The not-owned display; null hides the box.
    void m_CharInfo(CharInfo* info);
    CharInfo* m_CharInfo() const { return m_MyCharInfo; }
    // The owned display.
    void SetByCharAttrib(const std::shared_ptr<CharAttrib>& attrib);
    // Stores it; the name turns grey when locked, white otherwise.
    void IsLocked(bool locked);
    bool IsLocked() const { return m_IsLocked; }
    void RefreshDisplay();

    // Owned quantity of the definition's shard item; 0 without one.
    int32_t GetCurrentShardCount() const;
    // Owned: the next rarity's cost; not owned: the unlock cost.
    int32_t GetNextRareShardCount() const;
    // The list order: negative puts this box first.
    int32_t CompareTo(const UICharSelectBox& other) const;

    // What the list order reads of one box, taken once so that a sort of
    // many boxes looks up the shards of each box once, not per comparison.
    // The percent is read only when asked (the owned order never uses it).
    struct SortKey {
        bool hasInfo = false;  // a definition is shown
        bool owned = false;    // an owned character is shown
        int32_t sortOrderOverride = 0;
        int32_t charRare = 0;  // owned
        int32_t level = 0;     // owned
        int32_t kingdomNameId = 0;
        int32_t charInfoId = 0;
        int32_t initRare = 0;
        int32_t percent = 0;   // shards toward the next step, when read
    };
    SortKey Key(bool withPercent) const;
    // CompareTo on two keys (the percents read unless both are owned).
    static int32_t Compare(const SortKey& a, const SortKey& b);

    // have ÷ need clamped to [0, 1]; 1 when need is 0 or less.
    static float ShardFill(int32_t have, int32_t need);
    // have × 100 ÷ need truncated; 100 when need is 0 or less.
    static int32_t ShardPercent(int32_t have, int32_t need);

private:
    void ShowShards(int32_t have, int32_t need);
    bool CanUpgrade(const CharAttrib& c) const;

    bool m_IsLocked = false;
    CharInfo* m_MyCharInfo = nullptr;
};
