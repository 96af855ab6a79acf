#pragma once
// NPCInfo — the authored definition of a computer-driven enemy or other
// non-player character: everything a character definition has, plus its
// kill experience, AI parameters, looks and usable skills. Spawn programmes
// refer to NPC definitions directly; the table is reached by nobody.

#include <vector>

#include "campaign/data/UIUnitRadarIcon.h"
#include "combat/data/NPCAiInfo.h"
#include "combat/data/UnitSkill.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "profile/defs/CharInfo.h"

class NPCInfo : public CharInfo {
    BD_REFLECT_OBJECT(NPCInfo)
public:
    int32_t exp = 0;                                      // experience of the unit that kills it
    int32_t cash = 0;                                     // not read
    int32_t fame = 0;                                     // not read
    engine::Ref<NPCAiInfo> aiPara;                        // AI parameters
    std::vector<engine::Ref<engine::Material>> changeMaterials;  // materials put on the model
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> changePartPrefabs;  // entry i replaces part i; nulls skipped
    engine::Ref<UIUnitRadarIcon> radarObjectPrefab;       // screen-edge radar icon, or none
    std::vector<UnitSkill> usableSkills;                  // skills it may use

    // An NPC's card picture is never loaded.
    bool cardGraphicNeedLoaded() const override { return false; }
    // A named NPC is a boss.
    bool isBossType() const override { return charUniqueNameId > 0; }
};

// NPCs and their replacements on a spawn programme (authored, not read).
struct NPCInfoPair {
    BD_REFLECT_RECORD(NPCInfoPair)
    engine::Ref<NPCInfo> source;
    std::vector<engine::Ref<NPCInfo>> targets;
};

class NPCInfoRes : public engine::Component, public IIndexedInfoRes, public IStoreAssetPath {
    BD_REFLECT_OBJECT(NPCInfoRes)
public:
    static constexpr int32_t FIRST_INFO_ID = 2001;

    int32_t firstInfoId = FIRST_INFO_ID;           // id of entry 0
    std::vector<engine::Ref<NPCInfo>> npcInfoArray;  // id-aligned; holes are null

    NPCInfo* getNPCInfo(int32_t id) const { return IndexedLookup(npcInfoArray, firstInfoId, id); }
    int32_t getFirstInfoId() const override { return firstInfoId; }
    void setFirstInfoId(int32_t id) override { firstInfoId = id; }
    std::vector<IIndexedInfo*> getInfoArray() const override { return IndexedArray(npcInfoArray); }
    void setInfoArray(const std::vector<IIndexedInfo*>& infos) override { npcInfoArray = IndexedFrom<NPCInfo>(infos); }
    IIndexedInfo* getInfo(int32_t infoId) const override { return getNPCInfo(infoId); }
    void sortnpcInfoArray() { CharBaseInfo::sortInfoArray(*this); }

    engine::Routine loadRes() override { return AssetChain::Load(Links()); }
    void freeRes() override { AssetChain::Free(Links()); }
    void addLoadResRefCount() override { AssetChain::AddRef(Links()); }
    bool isLoadResSuccess() override { return AssetChain::AllSucceeded(Links()); }
    bool isLoadResFinish() override { return AssetChain::AllFinished(Links()); }
    bool isLoadResInProgress() override { return AssetChain::AnyInProgress(Links()); }

private:
    AssetChain::Links Links() const {
        AssetChain::Links links;
        for (const auto& info : npcInfoArray) AssetChain::AddIfPresent(links, info);
        return links;
    }
};
