#pragma once
// SupporterInfo — the authored definition of a supporter (a companion that
// lends its abilities to the characters it supports), and SupporterInfoRes,
// the id-aligned table of them from 3001.

#include <algorithm>
#include <vector>

#include "combat/data/SkillInfo.h"
#include "profile/defs/CharBaseInfo.h"
#include "profile/defs/ItemModifierRecords.h"
#include "profile/records/CharPrimaryAttrib.h"

class SupporterInfo : public CharBaseInfo {
    BD_REFLECT_OBJECT(SupporterInfo)
public:
    struct SupporterAbilityInfo {
        BD_REFLECT_RECORD(SupporterAbilityInfo)
        CharPrimaryAttrib unitCharPrimaryAttribGain;                // added to the supported characters
        std::vector<UnitAttribModifierInfo> unitAttribModifiers;    // modifiers of the supported characters
        CharPrimaryAttrib soldierCharPrimaryAttribGain;             // added to soldiers of its side
        std::vector<UnitAttribModifierInfo> soldierAttribModifiers; // modifiers of soldiers of its side
        std::vector<UnitAttribModifierInfo> opponentAttribModifiers;  // modifiers put on opponents
        std::vector<engine::Ref<SkillInfo>> supporterSkills;        // the supporter's skills
    };

    int32_t rare = 0;                         // rarity
    int32_t defaultQuality = 0;               // quality of a newly gained supporter
    int32_t passiveSkillNameId = 0;           // not read
    SupporterAbilityInfo normalAbility;       // below the highest quality
    SupporterAbilityInfo maxQualityAbility;   // at the highest quality

    int DefaultQuality() const override { return defaultQuality; }
    // Refuses, when the definition is loaded, a rarity outside the MP-absorb
    // table or a quality outside the rarity table.
    static void CheckRarities(SupporterInfo& info);
    int MaxQuality() const override { return std::min(defaultQuality + 2, std::max(3, defaultQuality)); }
};

class SupporterInfoRes : public engine::Component, public IIndexedInfoRes, public IStoreAssetPath {
    BD_REFLECT_OBJECT(SupporterInfoRes)
public:
    static constexpr int32_t FIRST_INFO_ID = 3001;

    int32_t firstInfoId = FIRST_INFO_ID;                      // id of entry 0
    std::vector<engine::Ref<SupporterInfo>> supporterInfoArray;  // id-aligned; holes are null

    SupporterInfo* getSupporterInfo(int32_t id) const { return IndexedLookup(supporterInfoArray, firstInfoId, id); }
    int32_t getFirstInfoId() const override { return firstInfoId; }
    void setFirstInfoId(int32_t id) override { firstInfoId = id; }
    std::vector<IIndexedInfo*> getInfoArray() const override { return IndexedArray(supporterInfoArray); }
    void setInfoArray(const std::vector<IIndexedInfo*>& infos) override {
        supporterInfoArray = IndexedFrom<SupporterInfo>(infos);
    }
    IIndexedInfo* getInfo(int32_t infoId) const override { return getSupporterInfo(infoId); }
    void sortSupporterInfoArray() { CharBaseInfo::sortInfoArray(*this); }

    engine::Routine loadRes() override { return AssetChain::Load(Links()); }
    void freeRes() override { AssetChain::Free(Links()); }
    void addLoadResRefCount() override { AssetChain::AddRef(Links()); }
    bool isLoadResSuccess() override { return AssetChain::AllSucceeded(Links()); }
    bool isLoadResFinish() override { return AssetChain::AllFinished(Links()); }
    bool isLoadResInProgress() override { return AssetChain::AnyInProgress(Links()); }

private:
    AssetChain::Links Links() const {
        AssetChain::Links links;
        for (const auto& info : supporterInfoArray) AssetChain::AddIfPresent(links, info);
        return links;
    }
};
