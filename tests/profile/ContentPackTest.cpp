// The shipped definition tables: they load, stay id-aligned with unique ids,
// keep the values in the ranges the records rely on, refer only to what
// exists, name only texts both language files hold, and their asset chains
// load against the shipped templates.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "foundation/text/LanguageStringContent.h"
#include "foundation/text/TextResLangGroupEnum.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/CompoundInfoRes.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/NPCInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/offline/EggPoolData.h"
#include "profile/offline/EggPoolGroupData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/SupporterAttrib.h"
#include "profile/rewards/OfflineManager.h"

namespace {

// Boots an application and a content loader on the shipped content directory for each test, then
// lets the test walk the loaded tables. Table fetches one by name, Aligned and Text check ids and
// wording, Loads drives an asset chain through frames. Rule breaks go through Fault, which records
// a non-fatal failure, so one run lists the bad entries together instead of stopping at the first.
// The tests use ASSERT where later lines would dereference the value. The language files are read
// directly in SetUp, apart from the loader, so a text can be checked in both languages at once.
class ContentPack : public ::testing::Test {
protected:
    // The application is created before the loader is built and installed, and Table depends on
    // both. Both language files are read as raw bytes and parsed into their own entry of m_Langs.
    // A file that cannot be opened reaches LoadFileText as empty text. The fatal assert makes
    // googletest skip the test body, so no test runs on half the languages.
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
        for (const char* lang : {"lang_en", "lang_zh"}) {
            std::ifstream in(std::string(BD_CONTENT_DIR) + "/resources/textres/" + lang + ".txt", std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            m_Langs.emplace_back();
            m_Langs.back()._sourceTextFile = lang;
            ASSERT_TRUE(m_Langs.back().LoadFileText(text.str())) << lang;
        }
    }
    // Releases in the reverse of the SetUp order, so the loader is gone before the application it
    // was installed under. The member declarations give the same order should the fixture be
    // destroyed without this call.
    void TearDown() override {
        m_Loader.reset();
        m_App.reset();
    }
    // Returns null after a non-fatal failure, so a caller has to assert on the pointer before
    // using it. The tests fetch their tables first and assert on them together, which reports
    // several unloadable tables in one run.
    template <class T>
    T* Table(const char* name) {
        // The capture has to exist before Load runs, because it is what counts the errors logged
        // while loading. A table that comes back non-null but logged an error on the way still
        // fails.
        engine::LogCapture log;
        T* table = engine::Resources::Load<T>(std::string("Data/") + name);
        EXPECT_NE(table, nullptr) << name << " does not load";
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0) << name;
        return table;
    }
    // Notes a fault, naming the file and the entry.
    void Fault(const std::string& file, const std::string& entry, const std::string& what) {
        ADD_FAILURE() << "Data/" << file << ".json: " << entry << ": " << what;
    }
    // Checks one text id against both languages and reports a separate fault for each one that
    // lacks it. An entry that exists but is empty counts as missing.
    void Text(const std::string& file, const std::string& entry, TextResGroupEnum group, int32_t id) {
        for (LangStringContent& lang : m_Langs) {
            const int g = int(group);
            // The order of the tests matters: the group is bounded before it is indexed, and a
            // negative id is rejected before the cast to size_t, which would turn -1 into a huge
            // index.
            if (g >= int(lang._groupContent.size()) || id < 0 || id >= int(lang._groupContent[size_t(g)]._textArray.size()) ||
                lang._groupContent[size_t(g)]._textArray[size_t(id)].empty())
                Fault(file, entry, "text " + engine::TypeOf<TextResGroupEnum>()->EnumName(g) + " " + std::to_string(id) +
                                       " missing in " + lang._sourceTextFile);
        }
    }
    // Each entry sits at its id; no id twice.
    template <class T>
    void Aligned(const std::string& file, int32_t first, const std::vector<engine::Ref<T>>& array) {
        std::set<const T*> seen;
        for (size_t i = 0; i < array.size(); ++i) {
            const T* info = array[i].Get();
            if (!info) continue;
            if (info->InfoId() != first + int32_t(i))
                Fault(file, info->GetName(), "id " + std::to_string(info->InfoId()) + " at index " + std::to_string(i));
            // The set compares object addresses, so this catches one definition referenced from
            // two positions, in addition to the id mismatch that at least one of those positions
            // produces.
            if (!seen.insert(info).second) Fault(file, info->GetName(), "listed twice");
        }
        // Holes are accepted between entries but not at the end, so the last element has to be a
        // real definition. An empty table passes here.
        EXPECT_TRUE(array.empty() || array.back()) << file << ": trailing holes";
    }
    // Drives a load routine by hand, since no main loop runs in the test. The checks are non-fatal
    // so that control still reaches freeRes and the chain is released before the next one is
    // loaded.
    void Loads(const std::string& file, IStoreAssetPath& chain) {
        engine::LogCapture log;
        engine::Routine load = chain.loadRes();
        // MoveNext runs at most 100 times with one frame stepped after each unfinished call, about
        // 1.7 simulated seconds. A load that does not finish therefore fails at IsDone instead of
        // hanging the test run.
        for (int i = 0; i < 100 && load.MoveNext(); ++i) engine::Application::StepFrame(1.0 / 60.0);
        EXPECT_TRUE(load.IsDone()) << file;
        EXPECT_TRUE(chain.isLoadResFinish()) << file;
        EXPECT_TRUE(chain.isLoadResSuccess()) << file;
        EXPECT_FALSE(chain.isLoadResInProgress()) << file;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0) << file;
        chain.freeRes();
    }

    // Declared ahead of the loader so that default destruction, which runs in reverse order,
    // destroys the application after it.
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
    std::vector<LangStringContent> m_Langs;
};

TEST_F(ContentPack, TablesAreAlignedInRangeAndNameTheirTexts) {
    auto* items = Table<InvItemInfoRes>("InvItemInfoRes");
    auto* chars = Table<CharInfoRes>("CharInfoRes");
    auto* npcs = Table<NPCInfoRes>("NPCInfoRes");
    auto* sups = Table<SupporterInfoRes>("SupporterInfoRes");
    ASSERT_TRUE(items && chars && npcs && sups);
    EXPECT_EQ(items->firstInfoId, InvItemInfoRes::FIRST_INFO_ID);
    EXPECT_EQ(chars->firstInfoId, CharInfoRes::FIRST_INFO_ID);
    EXPECT_EQ(npcs->firstInfoId, NPCInfoRes::FIRST_INFO_ID);
    EXPECT_EQ(sups->firstInfoId, SupporterInfoRes::FIRST_INFO_ID);
    Aligned("InvItemInfoRes", items->firstInfoId, items->itemInfoArray);
    Aligned("CharInfoRes", chars->firstInfoId, chars->charInfoArray);
    Aligned("NPCInfoRes", npcs->firstInfoId, npcs->npcInfoArray);
    Aligned("SupporterInfoRes", sups->firstInfoId, sups->supporterInfoArray);

    // Collects the class and subclass pairs that really occur, to be compared with the wanted list
    // once the loop is done. The enums are stored as ints so the pairs order in a set.
    std::set<std::pair<int, int>> kinds;
    for (const auto& ref : items->itemInfoArray) {
        const InvItemInfo* i = ref.Get();
        if (!i) continue;
        kinds.insert({int(i->itemClass), int(i->itemSubClass)});
        if (!UnitAttrib::IsRarityInTable(i->rare)) Fault("InvItemInfoRes", i->GetName(), "rarity outside 0..7");
        if (InvItemInfo::isQtyItem(i->itemClass) && i->maxQty < 1) Fault("InvItemInfoRes", i->GetName(), "no stack size");
        // A shard other than the super one takes its name from the character texts, so its
        // itemNameId is looked up in the Char group. With the Item group it would be checked
        // against an unrelated text or reported missing.
        const bool suffixed = i->itemClass == InvItemClass::CHAR_SHARD && i->itemSubClass != InvItemSubClass::SHARD_SUPER;
        Text("InvItemInfoRes", i->GetName(), suffixed ? TextResGroupEnum::Char : TextResGroupEnum::Item, i->itemNameId);
        if (i->itemClass == InvItemClass::FOOD && i->immediateEffects.empty()) Fault("InvItemInfoRes", i->GetName(), "food without effect");
    }
    using C = InvItemClass;
    using S = InvItemSubClass;
    // The pairs the table must cover with at least one item. Further pairs in the table are
    // accepted, so a new kind of item does not break the test until it is added here.
    const std::pair<C, S> wanted[] = {
        {C::EQUIP, S::WEAPON}, {C::EQUIP, S::HELMET}, {C::EQUIP, S::BODY_ARMOR}, {C::EQUIP, S::LEG_ARMOR},
        {C::EQUIP, S::ACCESSORY}, {C::EQUIP, S::SUPPORTER_WEAPON}, {C::EQUIP, S::SUPPORTER_ACCESSORY},
        {C::SLOT_ITEM, S::SLOT_ITEM}, {C::FOOD, S::FOOD_HP}, {C::FOOD, S::FOOD_MP}, {C::FOOD, S::FOOD_REVIVE},
        {C::MATERIAL, S::MATERIAL_WEAPON}, {C::MATERIAL, S::MATERIAL_CHAR}, {C::CHAR_SHARD, S::SHARD_NORMAL},
        {C::CHAR_SHARD, S::SHARD_SUPER}, {C::FUNCTIONAL, S::FUNCTIONAL}};
    for (auto [c, s] : wanted) EXPECT_TRUE(kinds.count({int(c), int(s)})) << "no item of class " << int(c) << " subclass " << int(s);
    for (int32_t id : {4001, 4144, 4145, 4146, 4147, 4206}) EXPECT_TRUE(items->getItemInfo(id)) << "item " << id << " missing";

    // Coverage flags, each raised by at least one matching character. Primary and increments come
    // from the same field, so the table must hold characters with it set and others with it clear.
    bool alternate = false, composition = false, unlock = false, primary = false, increments = false, unreleased = false;
    for (const auto& ref : chars->charInfoArray) {
        const CharInfo* c = ref.Get();
        if (!c) continue;
        const std::string name = c->GetName();
        alternate |= bool(c->alternateTransformSkill);
        composition |= c->charType == CharType::Composition;
        unlock |= c->canUnlockEffect;
        primary |= c->useCharPrimaryAttrib;
        increments |= !c->useCharPrimaryAttrib;
        unreleased |= !c->gameObject()->activeSelf();
        if (!UnitAttrib::IsRarityInTable(c->initRare) || !UnitAttrib::IsRarityInTable(c->maxRare) || c->initRare > c->maxRare)
            Fault("CharInfoRes", name, "rarities outside 0..7 or initRare above maxRare");
        // The branches go from null, to a hand category for the weapon's type, to membership in
        // the item table, and the first that fails is reported. The null test has to stay first
        // because the others read through the reference.
        if (!c->defaultWeaponInfo) {
            Fault("CharInfoRes", name, "no default weapon");
        } else if (!c->findWeaponOnHandCategory(c->defaultWeaponInfo->weaponType)) {
            Fault("CharInfoRes", name, "no weapon category for the default weapon");
        } else if (items->getItemInfo(c->defaultWeaponInfo->itemId) != c->defaultWeaponInfo.Get()) {
            Fault("CharInfoRes", name, "default weapon not in the item table");
        }
        if (c->shardItem && c->shardItem->itemClass != InvItemClass::CHAR_SHARD) Fault("CharInfoRes", name, "shard item is no shard");
        // Fewer patterns than skills is accepted, more is not: three skills allow up to three
        // patterns.
        if (c->learnSkillPatterns.size() > c->skillAttacks.size()) Fault("CharInfoRes", name, "more learn patterns than skills");
        // The shard table is optional, but when present it needs at least maxRare entries. A
        // maxRare of 5 needs 5 entries, one fewer than the price list of a composition recipe
        // needs for the same rarity.
        if (c->rareReqShardCount && int(c->rareReqShardCount->size()) < c->maxRare) Fault("CharInfoRes", name, "shard table too short");
        if (c->soundEffects.size() != c->soundEffectsLooped.size()) Fault("CharInfoRes", name, "sound flags do not match");
        Text("CharInfoRes", name, TextResGroupEnum::Char, c->charUniqueNameId);
        Text("CharInfoRes", name, TextResGroupEnum::Kingdom, c->kingdomNameId);
        for (const auto& s : c->skillAttacks)
            if (!s) Fault("CharInfoRes", name, "empty skill");
            else Text("CharInfoRes", name, TextResGroupEnum::Skill, s->skillNameId);
    }
    EXPECT_TRUE(alternate && composition && unlock && primary && increments && unreleased)
        << "the characters cover super transform, composition, unlockable effects, both attribute forms and an unreleased one";
    // Counts characters whose game object is active, the same state whose absence marks an
    // unreleased one above. Holes add zero, so the minimum of three cannot be met by empty
    // positions.
    int playable = 0;
    for (const auto& ref : chars->charInfoArray) playable += ref && ref->gameObject()->activeSelf();
    EXPECT_GE(playable, 3);

    bool boss = false;
    for (const auto& ref : npcs->npcInfoArray) {
        if (!ref) continue;
        boss |= ref->isBossType();
        if (!ref->aiPara) Fault("NPCInfoRes", ref->GetName(), "no AI parameters");
        // The name text is required of bosses only, while AI parameters are required of every NPC
        // in the table.
        if (ref->isBossType()) Text("NPCInfoRes", ref->GetName(), TextResGroupEnum::Char, ref->charUniqueNameId);
    }
    EXPECT_TRUE(boss);
    EXPECT_GE(sups->supporterInfoArray.size(), 2u);
    for (const auto& ref : sups->supporterInfoArray) {
        if (!ref) continue;
        // The upper bound follows the length of mpAbsorbTable, and the 0..5 in the message
        // corresponds to six entries. If that table changes length the check moves with it but the
        // message does not. Quality is held to the wider rarity range instead.
        if (ref->rare < 0 || ref->rare >= int(UnitAttrib::mpAbsorbTable.size())) Fault("SupporterInfoRes", ref->GetName(), "rarity outside 0..5");
        if (!UnitAttrib::IsRarityInTable(ref->MaxQuality())) Fault("SupporterInfoRes", ref->GetName(), "quality outside 0..7");
        Text("SupporterInfoRes", ref->GetName(), TextResGroupEnum::Char, ref->charUniqueNameId);
        Text("SupporterInfoRes", ref->GetName(), TextResGroupEnum::Kingdom, ref->kingdomNameId);
    }
}

TEST_F(ContentPack, StagesAndChaptersChainAndReferToWhatExists) {
    auto* stages = Table<StageInfoRes>("StageInfoRes");
    auto* chapters = Table<ChapterInfoRes>("ChapterInfoRes");
    auto* items = Table<InvItemInfoRes>("InvItemInfoRes");
    ASSERT_TRUE(stages && chapters && items);
    Aligned("StageInfoRes", stages->firstStageId, stages->stageInfoArray);
    Aligned("ChapterInfoRes", chapters->firstChapterId, chapters->chapterInfoArray);
    std::set<StageType> types;
    bool normalStar = false, hardStar = false;
    // Shared by stage rewards and chapter star rewards. The branches are exclusive, so a record
    // gets one fault at most, and the null test comes first because the rest read the record.
    // Equal minimum and maximum amounts pass, as does a probability of zero. An item reward must
    // be the same object the item table holds for its id.
    auto rewards = [&](const std::string& file, const std::string& entry, const std::vector<std::shared_ptr<RewardItemRec>>& recs) {
        for (const auto& r : recs) {
            if (!r) Fault(file, entry, "empty reward");
            else if (r->resourceType == QuantityResourceEnum::NONE && !r->itemInfo && !r->charBaseInfo) Fault(file, entry, "reward of nothing");
            else if (r->qtyMax < r->qtyMin || r->probability < 0) Fault(file, entry, "bad reward range");
            else if (r->itemInfo && items->getItemInfo(r->itemInfo->itemId) != r->itemInfo.Get()) Fault(file, entry, "reward item not in the table");
        }
    };
    for (const auto& ref : stages->stageInfoArray) {
        const StageInfo* s = ref.Get();
        if (!s) continue;
        types.insert(s->stageType);
        // The conditional picks which of the two flags is assigned, so star challenges must turn
        // up in both normal and hard mode for the later check to pass.
        if (s->stageType == StageType::StarChallenge) (s->hardMode ? hardStar : normalStar) = true;
        // Zero stands for no requirement and is skipped. Other values must resolve to a stage, and
        // the chapter requirement works the same way.
        if (s->reqStageId && !stages->getStage(s->reqStageId)) Fault("StageInfoRes", s->GetName(), "reqStageId names no stage");
        if (s->reqChapterId && !chapters->getChapter(s->reqChapterId)) Fault("StageInfoRes", s->GetName(), "reqChapterId names no chapter");
        if (s->levelName.empty()) Fault("StageInfoRes", s->GetName(), "no scene");
        rewards("StageInfoRes", s->GetName(), s->rewardRandomItems);
        // The numeric value of the star type is itself the text id in the StageQuestDesc group, so
        // renumbering that enum or adding a value needs matching texts in both languages.
        for (const StageStarInfo& star : s->stageStarArray) Text("StageInfoRes", s->GetName(), TextResGroupEnum::StageQuestDesc, int32_t(star.starType));
        if (s->stageType == StageType::StarChallenge) Text("StageInfoRes", s->GetName(), TextResGroupEnum::Extra, s->chapterStageNumber);
    }
    for (StageType t : {StageType::Normal, StageType::BossChallenge, StageType::TimedBossChallenge, StageType::StarChallenge})
        EXPECT_TRUE(types.count(t)) << "no stage of type " << int(t);
    EXPECT_TRUE(normalStar && hardStar);
    // A missing stage falls back to Normal, which differs from the type expected in these three
    // lines. The check then fails cleanly instead of reading through null.
    EXPECT_EQ(stages->getStage(841) ? stages->getStage(841)->stageType : StageType::Normal, StageType::CharacterDemonstration);
    EXPECT_EQ(stages->getStage(871) ? stages->getStage(871)->stageType : StageType::Normal, StageType::LadderFight);
    EXPECT_EQ(stages->getStage(1001) ? stages->getStage(1001)->stageType : StageType::Normal, StageType::WorldBossChallenge);
    for (int id : {19, 20, 21, 24, 26}) Text("StageInfoRes", "names", TextResGroupEnum::Extra, id);
    Text("StageInfoRes", "names", TextResGroupEnum::UIText, 171);

    bool chained = false, hard = false;
    for (const auto& ref : chapters->chapterInfoArray) {
        const ChapterInfo* c = ref.Get();
        if (!c) continue;
        Text("ChapterInfoRes", c->GetName(), TextResGroupEnum::Chapter, c->chapterNameId);
        Text("ChapterInfoRes", c->GetName(), TextResGroupEnum::Map, c->chapterMapNameId);
        for (const auto& mode : c->stageModeArray) {
            hard |= mode.hardMode > 0;
            rewards("ChapterInfoRes", c->GetName(), mode.starRewardItems);
            if (mode.starRewardItems.size() != 3) Fault("ChapterInfoRes", c->GetName(), "star rewards are not three");
            for (size_t i = 0; i < mode.stageInfoArray.size(); ++i) {
                const StageInfo* s = mode.stageInfoArray[i].Get();
                // The stage must be the object the stage table holds for its id. On failure the
                // loop moves on, because the following checks read fields of the stage.
                if (!s || stages->getStage(s->stageId) != s) {
                    Fault("ChapterInfoRes", c->GetName(), "stage not in the stage table");
                    continue;
                }
                if (s->hardMode != mode.hardMode) Fault("ChapterInfoRes", s->GetName(), "stage in another mode's list");
                // Within one mode's list, each stage after the first must require the one directly
                // before it. In a list of 11, 12, 13, stage 12 requires 11 and 13 requires 12, so
                // inserting a stage means updating its successor too.
                if (i > 0 && s->reqStageId != mode.stageInfoArray[i - 1]->stageId) Fault("ChapterInfoRes", s->GetName(), "not chained to the stage before");
                // The first stage of a hard list has no predecessor in that list, so its gate is
                // the chapter itself, by reqChapterId. A normal list's first stage is not held to
                // this.
                if (i == 0 && mode.hardMode > 0 && s->reqChapterId != c->chapterId) Fault("ChapterInfoRes", s->GetName(), "hard mode not gated by its chapter");
                chained |= i > 0;
            }
        }
    }
    // Without this the chain and hard mode rules could pass on content that has no list with a
    // second stage, or no hard mode.
    EXPECT_TRUE(chained && hard);
}

TEST_F(ContentPack, CompositionTablesReferToTableEntriesAndAssetChainsLoad) {
    auto* items = Table<InvItemInfoRes>("InvItemInfoRes");
    auto* chars = Table<CharInfoRes>("CharInfoRes");
    auto* sups = Table<SupporterInfoRes>("SupporterInfoRes");
    auto* npcs = Table<NPCInfoRes>("NPCInfoRes");
    auto* compounds = Table<ItemCompoundInfoRes>("ItemCompoundInfoRes");
    auto* gems = Table<SlotItemCompoundInfoRes>("SlotItemCompoundInfoRes");
    auto* merges = Table<CharCompositionInfoRes>("CharCompositionInfoRes");
    ASSERT_TRUE(items && chars && sups && npcs && compounds && gems && merges);
    for (const auto& entry : compounds->compoundInfoArray) {
        const std::string name = entry.reqItemInfo ? entry.reqItemInfo->GetName() : "?";
        if (!entry.reqItemInfo) Fault("ItemCompoundInfoRes", name, "no required item");
        // Equal truth values mean either both results are set or neither is, and both cases are
        // faults. A recipe makes an item or a character, not the two together.
        if (bool(entry.itemInfo) == bool(entry.charBaseInfo)) Fault("ItemCompoundInfoRes", name, "makes not exactly one thing");
        // The result may be a playable character or a supporter, so the fault is raised only when
        // neither table holds this exact object under its id.
        if (entry.charBaseInfo && chars->getCharInfo(entry.charBaseInfo->charInfoId) != entry.charBaseInfo.Get() &&
            sups->getSupporterInfo(entry.charBaseInfo->charInfoId) != entry.charBaseInfo.Get())
            Fault("ItemCompoundInfoRes", name, "makes something no table holds");
    }
    for (const auto& g : gems->_slotItemCompoundInfoArray) {
        const InvItemInfo* gem = items->getItemInfo(g._itemId);
        if (!gem || gem->itemClass != InvItemClass::SLOT_ITEM) Fault("SlotItemCompoundInfoRes", std::to_string(g._itemId), "not a gem");
        // A compound id of zero or less means the gem has no further upgrade, so only positive ids
        // have to resolve.
        if (g._compoundItemId > 0 && !items->getItemInfo(g._compoundItemId)) Fault("SlotItemCompoundInfoRes", std::to_string(g._itemId), "upgrades to nothing");
    }
    for (const auto& m : merges->compositionInfoArray) {
        if (!m.charInfo || m.charInfo->charType != CharType::Composition) Fault("CharCompositionInfoRes", "recipe", "makes no composition character");
        // Prices are needed for rarities 0 through maxRare inclusive, which is one more than
        // maxRare: a limit of 5 needs 6 entries.
        if (m.charInfo && int(m.reqCostToRare.size()) < m.charInfo->maxRare + 1) Fault("CharCompositionInfoRes", "recipe", "no price for every rarity");
        for (const auto& need : m.reqCharInfo)
            if (!need || chars->getCharInfo(need->charInfoId) != need.Get()) Fault("CharCompositionInfoRes", "recipe", "needs a character no table holds");
    }
    // The asset chains run against the shipped templates, and an owned
    // character with all five slots filled loads its equipment too.
    Loads("InvItemInfoRes", *items);
    Loads("CharInfoRes", *chars);
    Loads("SupporterInfoRes", *sups);
    Loads("NPCInfoRes", *npcs);
    auto owned = CharAttrib::createCharAttrib(chars->getCharInfo(1001));
    // One item id per equipment slot, in slot order. The loop runs to EQUIP_SLOT_COUNT, so this
    // list has to grow together with that constant.
    const int32_t gear[] = {4010, 4020, 4021, 4022, 4023};
    for (int slot = 0; slot < CharAttrib::EQUIP_SLOT_COUNT; ++slot)
        owned->equipment[size_t(slot)] = InvItemData::createItemData(items->getItemInfo(gear[slot]), 1, 0);
    Loads("CharInfoRes/Striker equipped", *owned);
}

}  // namespace

// The start scene's narrator belongs to the game program; this binary has a
// silent one of the same name so that the scene loads here.
class ProfileReport : public engine::Component {
    BD_REFLECT_OBJECT(ProfileReport)
};
// The type sits at global scope, which is why the anonymous namespace is closed before it and
// reopened after. It reflects its Component base and no fields of its own.
BD_REGISTER_TYPE(ProfileReport)
void ProfileReport::Reflect(engine::TypeBuilder<ProfileReport>& type) { type.Base<engine::Component>(); }

namespace {

TEST_F(ContentPack, TheGuestTableHasEveryKindOfRow) {
    auto* table = Table<CharHelperInfoRes>("CharHelperInfoRes");
    ASSERT_NE(table, nullptr);
    // A set, so several rows may share a VIP level, while the final comparison demands exactly
    // levels 1 to 4: a missing level fails and so does a fifth.
    std::set<int> vipLevels;
    int normal = 0, useCount = 0;
    for (const auto& row : table->m_HelperInfoArray) {
        if (!row.m_CharInfo) Fault("CharHelperInfoRes", "row", "no character");
        switch (row.m_HelperType) {
            case CharHelperInfoRes::HelperType::NORMAL: ++normal; break;
            case CharHelperInfoRes::HelperType::VIP: vipLevels.insert(row.m_TypeIndex); break;
            case CharHelperInfoRes::HelperType::USE_COUNT:
                ++useCount;
                // For this kind of row m_TypeIndex is the number of uses rather than a level, so
                // it must be at least 1.
                if (row.m_TypeIndex < 1) Fault("CharHelperInfoRes", "use-count row", "no uses");
                break;
        }
    }
    EXPECT_GE(normal, 1);
    EXPECT_GE(useCount, 1);
    EXPECT_EQ(vipLevels, (std::set<int>{1, 2, 3, 4}));
}

// The new game the start scene authors: characters that exist, decimal ids
// once each, a party of owned characters, a tutorial guest with uses, and
// every flag and list in place.
TEST_F(ContentPack, TheStartSceneAuthorsAConsistentNewGame) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "bd-startscene-data";
    // Clears what an earlier run may have left, so old files cannot influence the new game. The
    // path and the configuration are both set before the scene loads.
    std::filesystem::remove_all(data);
    engine::Folders::SetPersistentDataPath(data);
    GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
    engine::SceneManager::LoadScene("StartPageScene");
    // One frame runs before the inventory is looked up. The finished flag is not required until
    // after a second frame, further down.
    engine::Application::StepFrame(1.0 / 60.0);
    Inventory* inv = Inventory::mainInstance();
    ASSERT_NE(inv, nullptr);
    EXPECT_TRUE(inv->isNewGame);
    EXPECT_NE(OfflineManager::Registered(), nullptr);
    std::set<std::string> ids;
    for (const auto& c : inv->charAttribArray) {
        ASSERT_TRUE(c && c->charInfo);
        // Fatal, because the next lines dereference the id.
        ASSERT_TRUE(c->charUniqueId);
        EXPECT_TRUE(ids.insert(*c->charUniqueId).second) << *c->charUniqueId;
        EXPECT_NO_THROW(ParseUniqueId(c->charUniqueId));
        EXPECT_TRUE(c->defaultWeaponData) << *c->charUniqueId;
    }
    EXPECT_GE(inv->charAttribArray.size(), 1u);
    ASSERT_EQ(inv->partyGroupArray.size(), 1u);
    EXPECT_EQ(inv->partyGroupArray[0]->m_PartyOrder, 0);
    // Empty party slots are allowed. A filled slot holds a character's unique id, which must
    // resolve to a character in this inventory.
    for (const engine::Text& slot : inv->partyGroupArray[0]->GetEnumerator())
        if (slot && !slot->empty()) EXPECT_TRUE(inv->getCharAttrib(slot)) << *slot;
    ASSERT_EQ(inv->helperAttribArray.size(), 1u);
    EXPECT_GE(inv->helperAttribArray[0]->exp, 1);
    // Exact sizes, so adding a flag to the authored scene means changing the number here as well.
    EXPECT_EQ(inv->tutorFlags.size(), 32u);
    EXPECT_EQ(inv->intFlagArray.size(), 14u);
    for (const auto& s : inv->supporterAttribArray) EXPECT_TRUE(s && s->supporterInfo);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_TRUE(inv->loadGameFinished);
    // An earlier fatal assert returns before this line and leaves the directory behind, which the
    // removal at the start of the next run takes care of.
    std::filesystem::remove_all(data);
}

// The egg draw's shipped tables: the high group 5 weighs in both modes, and
// no prize hands out goldcoin or the wishing stone (the stones a walk spends
// come from gift codes only).
TEST_F(ContentPack, TheEggTablesHoldTheHighGroupAndNoGoldcoinOrStonePrize) {
    GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");  // the tables' scramble setting
    const auto groups = OfflineResourceLoader::GetEggPoolGroupDataList();
    ASSERT_TRUE(groups);
    // Counted rather than merely found, so a second row with id 5 fails just as a missing one
    // does.
    int high = 0;
    for (const auto& g : *groups)
        if (g && g->Id == 5) {
            ++high;
            EXPECT_EQ(g->Probability1, 2);
            EXPECT_EQ(g->Probability10, 10);
        }
    EXPECT_EQ(high, 1);
    const auto prizes = OfflineResourceLoader::GetEggPoolDataList();
    ASSERT_TRUE(prizes && !prizes->empty());
    for (const auto& p : *prizes) {
        ASSERT_TRUE(p);
        const std::string type = p->ResourceType.value_or("");
        EXPECT_NE(type, "goldcoin") << "egg prize " << p->Id;
        // The id is compared only for prizes of type item, so a prize of another type that happens
        // to carry the same number is not refused.
        EXPECT_FALSE(type == "item" && p->ItemOrCharInfoId == GameConfig::WISHING_STONE_ITEMID) << "egg prize " << p->Id;
    }
}

// Floor items add their prize with addQuantityResource, which takes any
// non-zero amount; a negative one would have taken currency away, so the
// content refuses it wherever it is authored.
TEST_F(ContentPack, NoAuthoredPrizeAmountIsNegative) {
    // Searches the raw JSON text, so it covers scenes and templates that no table refers to. It
    // matches a minus sign after the colon with optional spaces: an amount of -5 is caught, 0 and
    // 5 are not.
    const std::regex negative("\"prizeResourceQty\"\\s*:\\s*-");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BD_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(std::regex_search(text.str(), negative)) << entry.path() << ": a negative prizeResourceQty";
    }
    // Guards against an empty pass: with no JSON file found, the loop would have checked nothing
    // and still succeeded.
    EXPECT_GT(files, 0);
}

}  // namespace
