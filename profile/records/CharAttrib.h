#pragma once
// CharAttrib — one robot character: its definition, identity, level,
// experience, rarity, quality, gems, super-transform step, default weapon
// and five equipment slots. It stands for owned characters and also for
// guests, rivals' parties, bosses on screens and upgrade previews (which
// work on a Clone). It computes the battle attributes and points, equips,
// lists learnable skills and loads the assets of its definition and
// equipment on demand.
//
// Saved as record version 3: the version-2 values, then the quality, the
// faction id and the five equipment slots as item records (the start-up of
// the profile re-links those to its own item records by unique id).
// Versions 1 and 2 and the legacy form without a version still read.
//
// A Clone is a separate record: its gem levels, equipment array and added
// attributes are its own copies (the equipped items stay the owned
// records), it builds its own skill list, and it has its own default weapon
// record so a preview may change the weapon level.
//
// The attribute computations allocate nothing: the modifier vector is a
// fixed array on the stack.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "assets/campaign/IStoreAssetPath.h"
#include "combat/data/ILearnSkill.h"
#include "combat/data/SoldierAttrib.h"
#include "combat/data/WeaponType.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "foundation/savetext/ISaveSerializable.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharPrimaryAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/UnitAttrib.h"

class SaveDeserializer;
class SupporterAttrib;
class LearnSkillPatternInfo;

class CharAttrib : public ISaveSerializable, public IStoreAssetPath {
    BD_REFLECT_RECORD(CharAttrib)  // what a scene authors of a starting character or guest
public:
    static constexpr int GEM_MAX_LEVEL = 60;
    static constexpr int SUPER_TRANSFORM_MAX_LEVEL = 3;
    static constexpr int WEAPON_SLOT = 0;
    static constexpr int HELMET_SLOT = 1;
    static constexpr int BODY_SLOT = 2;
    static constexpr int LEG_SLOT = 3;
    static constexpr int ACCESSORY_SLOT = 4;
    static constexpr int EQUIP_SLOT_COUNT = 5;
    static constexpr int EXP_MAX = 100000;
    static constexpr int INIT_MAX_LEVEL = 1;
    static constexpr int MAX_QUALITY = 4;
    static constexpr int QUALITY_TO_MAX_LEVEL = 10;
    static constexpr int MAX_LEVEL_LIMIT = 41;
    static constexpr int SAVE_VERSION = 3;

    enum class GemType : int32_t { GEM_HP = 0, GEM_ATK = 1, GEM_DEF = 2, GEM_MP = 3, GEM_COUNT = 4 };

    // A learned skill of this character: the level follows the character's level.
    class CharLearnSkill : public ILearnSkill {
    public:
        CharLearnSkill(const CharAttrib* owner, SkillInfo* skill, LearnSkillPatternInfo* pattern)
            : charAttrib(owner), learnSkillPattern(pattern), m_SkillInfo(skill) {}
        SkillInfo* skillInfo() const override { return m_SkillInfo.Get(); }
        void setSkillInfo(SkillInfo* info) { m_SkillInfo = info; }
        int skilllevel() const override;

        const CharAttrib* charAttrib;                         // the owning record (the list lives in it)
        engine::Ref<LearnSkillPatternInfo> learnSkillPattern; // its learn rule, or none

    private:
        engine::Ref<SkillInfo> m_SkillInfo;                   // the skill
    };

    using Equipment = std::array<std::shared_ptr<InvItemData>, EQUIP_SLOT_COUNT>;

    static const std::array<InvItemSubClass, EQUIP_SLOT_COUNT> EQUIP_SLOT_SUBCLASS;
    // The next unique id the profile hands out; each Application starts at 10000.
    static engine::Static<int64_t> nextUniqueId;
    // Experience from level n to n + 1. Offline start-up may shorten it; every
    // reader stays within its length.
    static engine::Static<std::vector<int32_t>> expTable;
    static const std::array<int32_t, 81> levelUpCashTable;
    static const std::array<int32_t, 81> levelUpCrystalTable;
    static const std::array<int32_t, 61> gemAbilityHPTable;
    static const std::array<int32_t, 61> gemAbilityMPTable;
    static const std::array<int32_t, 61> gemAbilityATKTable;
    static const std::array<int32_t, 61> gemAbilityDEFTable;

    engine::Ref<CharInfo> charInfo;                  // the definition
    engine::Text charUniqueId;                       // decimal text of a 64-bit id; none until assigned
    int32_t kingdomNameId = 0;                       // the faction's text id (group 6)
    int32_t level = 0;                               // character level
    int32_t charRare = 0;                            // rarity (0..7)
    int32_t charQuality = 0;                         // quality step (0..MAX_QUALITY)
    std::array<int32_t, 4> charGemLevel{};           // gem levels by GemType
    int32_t superTransformLevel = 0;                 // super-transform step
    int32_t exp = 0;                                 // experience; a use-count guest's uses left
    std::shared_ptr<CharPrimaryAttrib> addCharPrimaryAttrib;  // added primary attributes, or none
    std::shared_ptr<UnitAttrib> addUnitAttrib;       // added unit attributes, or none
    std::shared_ptr<InvItemData> defaultWeaponData;  // the default weapon's record, or none
    std::optional<std::vector<std::shared_ptr<CharLearnSkill>>> cachedUsableSkills;  // built on first use
    Equipment equipment{};                           // equipped items by slot; empty slots null

    static std::shared_ptr<CharAttrib> createCharAttrib(CharInfo* charInfo, int something = 0);
    static std::shared_ptr<CharAttrib> LoadSaveStringA(SaveDeserializer& deserializer);
    static int32_t GetLevelUpRequireExp(int currentLevel);
    static int32_t GetLevelUpCashCost(int currentLevel);
    static int32_t GetLevelUpCrystalCost(int currentLevel);
    static int32_t GetQualityUpCrystalCost(int currentQuality) { return 5 * currentQuality * currentQuality; }
    static int32_t GetSuperTransformUpLevelReq(int currentSkillLevel) { return 30 + 10 * currentSkillLevel; }
    static int32_t GetGemUpItemCost(int currentLevel) { return 2 * currentLevel + 2; }
    static int32_t GetGemAbilityNum(GemType gemType, int currentLevel);

    int levelLimit() const;  // the player's king level
    int nextLevelCashCost() const { return GetLevelUpCashCost(level); }
    int nextLevelCrystalCost() const { return GetLevelUpCrystalCost(level); }
    int nextQualityCrystalCost() const { return GetQualityUpCrystalCost(charQuality); }
    int nextRareShardCost() const { return charInfo ? charInfo->GetRareUpShardCost(charRare) : 0; }
    int nextSuperTransformReqLevel() const { return GetSuperTransformUpLevelReq(superTransformLevel); }
    const std::vector<std::shared_ptr<CharLearnSkill>>& usableSkills();

    std::shared_ptr<CharAttrib> Clone() const;
    void calcPrimaryAttrib(CharPrimaryAttrib& result) const;
    void calcBaseAttrib(UnitAttrib& result, const CharPrimaryAttrib* supporterAttribGain) const;
    void calcBaseSoldierAttrib(SoldierAttrib& result, const CharPrimaryAttrib* supporterAttribGain) const;
    void postToModifierVector(ModifierVector& modifierVector) const;
    void postTeamModifierToModifierVector(ModifierVector&, const SupporterAttrib*, const std::vector<std::shared_ptr<CharAttrib>>*) const {}
    void calcCurAttrib(UnitAttrib& result, const SupporterAttrib* supporterAttrib,
                       const std::vector<UnitAttribModifierInfo>* kingAttribModifiers,
                       const std::vector<std::shared_ptr<CharAttrib>>* teamCharAttrib) const;
    int32_t calcPower(UnitAttrib& result, const SupporterAttrib* supporterAttrib,
                      const std::vector<UnitAttribModifierInfo>* kingAttribModifiers,
                      const std::vector<std::shared_ptr<CharAttrib>>* teamCharAttrib) const;
    int32_t GetBattlePoint() const;
    bool gainExp(int expAdd);
    int equipItem(const std::shared_ptr<InvItemData>& itemData, int slot, std::shared_ptr<InvItemData>& replacedItemData,
                  bool realOrTest, bool ignoreLevelLimit);
    bool canEquipItem(const std::shared_ptr<InvItemData>& itemData, bool ignoreLevelLimit);
    void unequipAllItem() { equipment.fill(nullptr); }
    int unequipItem(const std::shared_ptr<InvItemData>& itemData);
    bool isItemEquiped(const std::shared_ptr<InvItemData>& itemData) const;
    bool isEmptyEquipment() const;
    WeaponType getCurWeaponType() const;
    int getSkilllevel(int charSkillId, SkillInfo* skillInfo);
    void createDefaultWeaponData();
    // Team bonuses never take effect.
    bool isTeammateAttribModifierActive(const TeammateAttribModifier&, const std::vector<std::shared_ptr<CharAttrib>>*,
                                        const std::vector<std::shared_ptr<SupporterAttrib>>*) const {
        return false;
    }

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    void LoadSaveStringByVersion(SaveDeserializer& deserializer, int saveVersion);

    engine::Routine loadRes() override;
    void freeRes() override;
    void addLoadResRefCount() override;
    bool isLoadResSuccess() override;
    bool isLoadResFinish() override;
    bool isLoadResInProgress() override;

private:
    // The occupied slots' item definitions, slots 0..4 in order.
    AssetChain::Links SlotLinks() const;
    void MakeDefaultWeapon(int quality, int modLevel);
};
