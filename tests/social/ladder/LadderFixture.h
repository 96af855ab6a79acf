#pragma once
// A fresh engine with a profile (empty definition tables the test fills)
// and the ladder's screen objects built by hand, each display a plain
// object the test can read: the ladder screen with its overlays, texts,
// stars and reward container, and the battle-ready panel with its two rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "profile/defs/CharInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "social/screens/ladder/UILadderBattlePanel.h"
#include "social/screens/ladder/UILadderPanel.h"
#include "social/screens/ladder/UILadderPartySlot.h"
#include "social/screens/ladder/UILadderRewardItemSlot.h"
#include "tests/profile/ProfileFixture.h"

namespace ladder_test {

// The screen objects, each display a plain object.
struct LadderScreens {
    static engine::UIText* Label(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go =
            engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
        return go->AddComponent<engine::UIText>();
    }
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // The battle-ready panel with both rows (names and battle points only).
    static UILadderBattlePanel* BattlePanel() {
        engine::GameObject* go = engine::GameObject::Create("BattleReadyPanel");
        auto* panel = go->AddComponent<UILadderBattlePanel>();
        for (auto* slot : {&panel->m_PlayerSlot, &panel->m_EnemySlot}) {
            engine::GameObject* row = Child(go, slot == &panel->m_PlayerSlot ? "Player" : "Enemy");
            auto* s = row->AddComponent<UILadderPartySlot>();
            s->m_PlayerName = Label(row, "Name");
            s->m_BattlePoint = Label(row, "BP");
            *slot = s;
        }
        panel->m_GuestVIPFlash = Child(go, "VipHint");
        return panel;
    }

    // The ladder screen, not yet started; its battle-ready panel hidden.
    static UILadderPanel* Screen() {
        engine::GameObject* go = engine::GameObject::Create("LadderPanel");
        go->SetActive(false);
        auto* p = go->AddComponent<UILadderPanel>();
        p->m_RetryConnectionPanel = Child(go, "Retry");
        p->m_NotOpenedPanel = Child(go, "NotOpened");
        p->m_FightBtn = Child(go, "Fight");
        p->m_DetailText = Label(go, "Detail");
        p->m_RankText = Label(go, "Rank");
        p->m_RankUpRewardText = Label(go, "RankUpReward");
        p->m_RankUpRewardGroup = Child(go, "RankUpGroup");
        for (int i = 0; i < 3; ++i) p->m_StarArray.emplace_back(Child(go, "Star" + std::to_string(i)));
        p->m_RewardItemSlotParent = Child(go, "Rewards");
        engine::GameObject* row = Child(go, "RowTemplate");
        row->SetActive(false);
        auto* slot = row->AddComponent<UILadderRewardItemSlot>();
        slot->m_RankText = Label(row, "RankText");
        p->m_RewardItemSlotTemplate = slot;
        UILadderBattlePanel* ready = BattlePanel();
        ready->gameObject()->SetActive(false);
        p->m_BattleReadyPanel = ready;
        return p;
    }

};

class LadderFixture : public profile_test::ProfileFixture, protected LadderScreens {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
        m_Inv->playerName = std::string("Pilot7");
        m_Inv->kingLevel = 12;
    }
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        m_Loader.reset();
        ProfileFixture::TearDown();
    }

    // A definition with an element whose characters have `hp` hit points at level 1.
    CharInfo* Element(int32_t id, DamageElementType element, int32_t hp = 1000) {
        CharInfo* info = Char(id);
        info->defaultDamageElementType = element;
        info->initUnitAttrib.hpMax = hp;
        return info;
    }
    // A profile character of the definition, under that unique id.
    std::shared_ptr<CharAttrib> Own(CharInfo* info, const std::string& uid) {
        auto c = CharAttrib::createCharAttrib(info);
        c->charUniqueId = uid;
        m_Inv->charAttribArray.push_back(c);
        return c;
    }
    // The profile's only party: the given unique ids as leader and members.
    void Party(const std::string& leader, const std::string& one = "", const std::string& two = "") {
        auto party = std::make_shared<PartyGroup>();
        party->m_LeaderCharUniqueId = leader;
        if (!one.empty()) party->m_MemberOneCharUniqueId = one;
        if (!two.empty()) party->m_MemberTwoCharUniqueId = two;
        m_Inv->partyGroupArray = {party};
        m_Inv->selectedPartyIndex(0);
    }
    // A profile whose one party is one character without element (unique id
    // "a", definition 2001); that definition.
    CharInfo* PartyOfOne() {
        CharInfo* info = Element(2001, DamageElementType::NONE);
        Own(info, "a");
        Party("a");
        return info;
    }
    // A rival of the definitions (each a fresh character, no helper), battle point computed.
    static std::shared_ptr<FriendAttrib> Rival(const std::string& code, const std::vector<CharInfo*>& party) {
        auto r = std::make_shared<FriendAttrib>();
        r->m_PlayerFriendCode = code;
        r->m_PlayerName = "Rival" + code;
        for (CharInfo* info : party) r->m_PartyList.push_back(CharAttrib::createCharAttrib(info));
        r->RecalBattlePoint();
        return r;
    }
    // Installs a script of draws for the factors.
    static std::shared_ptr<engine::RandomScript> Draws(std::initializer_list<int> draws) {
        auto script = std::make_shared<engine::RandomScript>();
        for (int d : draws) script->Then(d);
        engine::Random::SetSource(script);
        return script;
    }

    std::unique_ptr<engine::ContentLoader> m_Loader;  // the content pack (the text table)
};

}  // namespace ladder_test
