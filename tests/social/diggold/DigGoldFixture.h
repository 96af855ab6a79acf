#pragma once
// The friends hub's dig-gold page in the real main menu scene, over a
// scripted friend manager whose dig-gold start and finish answer scripted
// codes at once and change its run list as the real manager does on
// success; draws come from a RandomScript and the walk's lines are kept.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "social/screens/diggold/UIFriendDigGoldPanel.h"
#include "tests/social/diggold/Definitions.h"
#include "tests/social/screens/FriendScreensFixture.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupBlockInputPanel.h"

namespace dig_gold_test {

using C = FriendNetCode;

class DigFriends : public friend_screens_test::ScriptedFriends {
public:
    std::deque<C> starts, ends;  // the next codes; success once used up
    std::vector<std::pair<std::string, std::string>> started;  // each start's member codes
    int endCalls = 0;
    double runSeconds = 5;
    int32_t runGold = 4000;

    void DigGoldStart(std::shared_ptr<FriendAttrib> one, std::shared_ptr<FriendAttrib> two,
                      ResultHandler handler) override {
        const C code = Next(starts);
        started.emplace_back(one ? one->m_PlayerFriendCode : "", two ? two->m_PlayerFriendCode : "");
        if (code == C::NET_SUCCESS)
            m_DigRecordList.push_back(Run(started.back().first, started.back().second, runSeconds, runGold));
        if (handler) handler(code);
    }
    void DigGoldEnd(std::shared_ptr<FriendDigGoldRecord> record, ResultHandler handler) override {
        ++endCalls;
        const C code = Next(ends);
        if (code == C::NET_SUCCESS) {
            std::erase(m_DigRecordList, record);
            auto done = std::make_shared<FriendDigGoldRecord>(*record);
            done->m_Done = true;
            m_DigRecordList.push_back(done);
            if (Inventory* inv = Inventory::mainInstance())
                inv->addQuantityResource(Inventory::QuantityResourceEnum::CASH, record->m_RewardGold, "DigGold");
        }
        if (handler) handler(code);
    }
    static std::shared_ptr<FriendDigGoldRecord> Run(std::string one, std::string two, double endsIn, int32_t gold,
                                                    bool done = false) {
        auto run = std::make_shared<FriendDigGoldRecord>();
        run->m_DigRecordId = "run-" + one;
        run->m_MemberOneCode = std::move(one);
        run->m_MemberTwoCode = std::move(two);
        run->m_RewardGold = gold;
        run->m_EndTime = engine::DateTime::Now().AddSeconds(endsIn);
        run->m_Done = done;
        return run;
    }

private:
    static C Next(std::deque<C>& codes) {
        if (codes.empty()) return C::NET_SUCCESS;
        const C code = codes.front();
        codes.pop_front();
        return code;
    }
};

class DigGoldFixture : public friend_screens_test::FriendScreensFixture {
public:
    void SetUp() override {
        menus_test::PartyFixture::LinkUnitTypes();
        MainMenuFixture::SetUp();
        m_Dig = engine::GameObject::Create("FriendManager")->AddComponent<DigFriends>();
        m_Friends = m_Dig;
        m_Script = std::make_shared<engine::RandomScript>();
        engine::Random::SetSource(m_Script);
        MenuWalkReport::Listen([this](const std::string& line) {
            if (line.rfind("diggold:", 0) == 0) m_Lines.push_back(line);
        });
    }
    void TearDown() override {
        MenuWalkReport::Listen({});
        engine::Random::SetSource(nullptr);
        FriendScreensFixture::TearDown();
    }

    // The hub open on the dig-gold page, the player at `kingLevel`, with the
    // friends and recommended players given (each led by a character).
    void Open(int32_t kingLevel = 12) {
        OpenHub(&UIFriendPanel::SwitchToDigGoldPanel);
        m_Inv->kingLevel = kingLevel;
        m_Page = Below<UIFriendDigGoldPanel>("DigGoldPage");
        ASSERT_NE(m_Page, nullptr);
        m_Leader = Def(1001, "Leader");
    }
    std::shared_ptr<FriendAttrib> Led(const std::string& name, const std::string& code) {
        return Friend(name, code, {Own(m_Leader, 5, 2)});
    }
    // Replaces the lists and raises the reload event (a full load's end).
    void Players(std::vector<std::shared_ptr<FriendAttrib>> friends,
                 std::vector<std::shared_ptr<FriendAttrib>> recommended = {}) {
        m_Friends->m_SystemRecommandList = std::move(recommended);
        Reload(std::move(friends));
        Step();
    }
    // The rows of the picker under test.
    virtual std::vector<UIFriendSelectBox*> PickerRows() const { return m_Page->Rows(); }
    void Press(const std::string& name) {
        for (UIFriendSelectBox* row : PickerRows())
            if (row->m_NameText->text() == name) return row->OnFriendDetailPressed();
        ADD_FAILURE() << "no row " << name;
    }
    // The profile saved now and read back into a profile of its own (on an
    // inactive object: never started, never saving), the tables lent.
    Inventory* Saved() {
        m_Inv->saveGame();
        engine::GameObject* go = engine::GameObject::Create("SavedProfile");
        go->SetActive(false);
        Inventory* saved = go->AddComponent<Inventory>();
        saved->charInfoRes = m_Inv->charInfoRes;
        saved->invItemInfoRes = m_Inv->invItemInfoRes;
        saved->stageInfoRes = m_Inv->stageInfoRes;
        saved->tutorFlags.resize(Inventory::TUTOR_LESSON_COUNT, 0);
        EXPECT_TRUE(saved->loadGame());
        return saved;
    }
    std::string Gold() const { return m_Page->m_DigGoldGainText->text(); }
    std::string Extra(int32_t index) const { return TextResLang::get(TextResGroupEnum::Extra, index); }
    bool BlockShown() const {
        PopupBlockInputPanel* block = PopupPanel::Instance()->GetBlockInputPanel();
        return block && block->IsDisplay();
    }

    DigFriends* m_Dig = nullptr;
    UIFriendDigGoldPanel* m_Page = nullptr;
    CharInfo* m_Leader = nullptr;
    std::shared_ptr<engine::RandomScript> m_Script;
    std::vector<std::string> m_Lines;
};

}  // namespace dig_gold_test
