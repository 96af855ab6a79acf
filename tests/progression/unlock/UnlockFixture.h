#pragma once
// The unlock detail built in code over a profile made in code: a panel with
// every group and a stage button template, a group with its cards and the
// unlock view's grid, a stage table, and an advert front whose wrapper
// plays scripted videos.

#include <algorithm>
#include <string>
#include <vector>

#include "../ProgressionFixture.h"
#include "engine/ui/Button.h"
#include "engine/content/Resources.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "menus/stage/UIStageBtn.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/advert/MobBase.h"
#include "profile/services/advert/MobManager.h"
#include "profile/services/advert/NewTarvoData.h"
#include "progression/unlock/UICharacterUnlockGroup.h"
#include "progression/unlock/UICharacterUnlockPanel.h"

namespace progression_test {

// A wrapper with a video ready while `ready`; a shown video earns its reward
// at once unless `watchToEnd` is off.
class ScriptedMob : public MobBase {
public:
    bool ready = true;
    bool watchToEnd = true;
    int videosAsked = 0;
    bool canShowVideoAd(ShowPlace place) override { return ready && place == ShowPlace::NewRobotVideo; }
    void showVideoAd(ShowPlace, RewardCallback onReward, DisplayUpdateCallback) override {
        ++videosAsked;
        if (watchToEnd && onReward) onReward();
    }
};

class UnlockFixture : public BoxesTest {
protected:
    void SetUp() override {
        BoxesTest::SetUp();
        m_SavedPlugin = GameConfig::EnablePavikMob;
        Profile();
        m_Inv->tutorFlags[size_t(Inventory::TutorLesson::PARTY_TUTOR)] = 1;
        m_Inv->goldcoin = 0;
        m_Stages = m_Inv->gameObject()->AddComponent<StageInfoRes>();
        m_Inv->stageInfoRes = m_Stages;
        engine::GameObject* front = engine::GameObject::Create("MobManager");
        m_Mob = front->AddComponent<ScriptedMob>();
        // Chosen while the plug-in is off, the wrapper on the object is the one used.
        GameConfig::EnablePavikMob = false;
        front->AddComponent<MobManager>();
        MobManager::Instance()->Mob();
        GameConfig::EnablePavikMob = true;  // the placement rules need the plug-in on
        Rule(-1);
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
        BuildPanel();
    }

    void TearDown() override {
        GameConfig::EnablePavikMob = m_SavedPlugin;
        BoxesTest::TearDown();
    }

    // The placement's display rule: always shown, at most `dayMax` a day (-1: no limit).
    void Rule(int32_t dayMax) {
        auto rule = std::make_shared<NewTarvoData>();
        rule->Identifier = "NewRobotVideo";
        rule->DayMaxDisplayCount = dayMax;
        rule->NonPayUserDisplayRate = 100;
        ConnectionManager::Instance()->NewTarvoDataList = {rule};
    }

    engine::GameObject* Group(const char* name) {
        engine::GameObject* g = Child(m_Panel, name);
        m_Groups.emplace_back(name, g);
        return g;
    }
    void BuildPanel() {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("Detail");
        m_Group = root->AddComponent<UICharacterUnlockGroup>();
        m_Grid = Child(m_Group, "Grid")->transform();
        m_Group->m_CharNotOwnedCharPanel = m_Grid;
        m_Group->m_LeftRigthBtnGroup = Child(m_Group, "Arrows");
        m_Group->m_TryUseBtn = Child(m_Group, "TryUse");
        m_Panel = Child(m_Group, "Panel")->AddComponent<UICharacterUnlockPanel>();
        m_Group->m_UnlockPanel = m_Panel;
        m_Panel->m_CharacterUnlockGroup = m_Group;
        m_Panel->m_ShardCount = Child(m_Panel, "ShardCount")->AddComponent<engine::UIText>();
        m_Panel->m_ShardName = Child(m_Panel, "ShardName")->AddComponent<engine::UIText>();
        m_Panel->m_CrystalCost = Child(m_Panel, "CrystalCost")->AddComponent<engine::UIText>();
        m_Panel->m_DropStageParent = Child(m_Panel, "Drops")->transform();
        engine::GameObject* tmpl = Child(m_Panel, "StageBtn");
        tmpl->SetActive(false);
        m_Panel->m_StageBtnTemplate = tmpl->AddComponent<UIStageBtn>();
        m_Panel->m_ShardUnlockGroup = Child(m_Panel, "ShardUnlock");
        m_Panel->m_NotImplementedGroup = Child(m_Panel, "NotImplemented");
        m_Panel->m_AdFreeUnlockGroup = Group("m_AdFreeUnlockGroup");
        m_Panel->m_AdFreeSeenCountTxt = Child(m_Panel, "AdFreeSeen")->AddComponent<engine::UIText>();
        m_Panel->m_LuckyDrawGroup = Group("m_LuckyDrawGroup");
        m_Panel->m_FriendChallengeGroup = Group("m_FriendChallengeGroup");
        m_Panel->m_LadderGroup = Group("m_LadderGroup");
        m_Panel->m_StageGroup = Group("m_StageGroup");
        m_Panel->m_GachaUnlockGroup = Group("m_GachaUnlockGroup");
        m_Panel->m_ConstellationGroup = Group("m_ConstellationGroup");
        m_Panel->m_LimitExchangeGroup = Group("m_LimitExchangeGroup");
        m_Panel->m_WorldBossUnlockGroup = Group("m_WorldBossUnlockGroup");
        m_Panel->m_CrystalUnlockGroup = Group("m_CrystalUnlockGroup");
        m_Panel->m_ShopUnlockGroup = Group("m_ShopUnlockGroup");
        auto button = [&](const char* name) {
            return Child(m_Panel, name)->AddComponent<engine::Button>();
        };
        m_Panel->m_BossChallengeBtn = button("BossChallengeBtn");
        m_Panel->m_StageInfoBtn = button("StageInfoBtn");
        Frame();
    }

    // A stage of the table dropping `shard` (or nothing); `locked` asks for a king level no one has.
    StageInfo* Stage(int32_t id, StageType type, InvItemInfo* shard, bool locked = false) {
        auto* s = engine::GameObject::Create("Stage" + std::to_string(id))->AddComponent<StageInfo>();
        s->stageId = id;
        s->stageType = type;
        if (locked) s->reqKingLevel = 99;
        if (shard) {
            auto drop = std::make_shared<RewardItemRec>();
            drop->itemInfo = shard;
            s->rewardRandomItems.push_back(drop);
        }
        Place(m_Stages->stageInfoArray, m_Stages->firstStageId, id, s);
        return s;
    }

    // The shown source groups in table order, comma-separated ("-" for none).
    std::string Shown() const {
        std::string out;
        for (const auto& [name, group] : m_Panel->SourceGroups())
            if (group->activeSelf()) out += (out.empty() ? "" : ",") + std::string(name);
        return out.empty() ? "-" : out;
    }
    std::vector<int32_t> StageIds() const {
        std::vector<int32_t> ids;
        for (UIStageBtn* b : m_Panel->StageButtons()) ids.push_back(b->stageInfo() ? b->stageInfo()->stageId : 0);
        return ids;
    }
    int32_t Target() const { return m_Panel->m_TargetStage ? m_Panel->m_TargetStage->stageId : 0; }
    std::string Text(const engine::Ref<engine::UIText>& t) const { return t->text(); }

    bool m_SavedPlugin = false;
    StageInfoRes* m_Stages = nullptr;
    ScriptedMob* m_Mob = nullptr;
    UICharacterUnlockGroup* m_Group = nullptr;
    UICharacterUnlockPanel* m_Panel = nullptr;
    engine::Transform* m_Grid = nullptr;
    std::vector<std::pair<std::string, engine::GameObject*>> m_Groups;
};

}  // namespace progression_test
