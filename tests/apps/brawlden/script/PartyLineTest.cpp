// The walk runner's party lines: the selected group's leader once the menu
// root is ready, again on each change of it (not on other changes of the
// party), and "none" for a group without one.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/brawlden/script/ScriptStep.h"
#include "apps/brawlden/script/UIScript.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/records/PartyGroup.h"
#include "ui/popups/UIMainSceneBase.h"

namespace {

// A menu root that is ready once told so.
class ReadyRoot : public UIMainSceneBase {
public:
    bool ready = false;
    bool IsReady() const override { return ready; }
    void OnCreated() override { Register(); }
};

std::shared_ptr<PartyGroup> Group(const std::string& leader, const std::string& one = "") {
    auto g = std::make_shared<PartyGroup>();
    g->m_LeaderCharUniqueId = leader.empty() ? engine::Text() : engine::Text(leader);
    g->m_MemberOneCharUniqueId = one.empty() ? engine::Text() : engine::Text(one);
    return g;
}

TEST(PartyLineTest, TheLeaderIsReportedWhenTheMenuIsReadyAndOnEachChange) {
    engine::Application app;
    engine::GameObject* profile = engine::GameObject::Create("Profile");
    Inventory* inv = profile->AddComponent<Inventory>();
    inv->partyGroupArray = {Group("10000", "10001")};
    ReadyRoot* root = engine::GameObject::Create("Menu")->AddComponent<ReadyRoot>();
    const ScriptParse p = ParseScript(R"({"steps": [{"wait": 10}]})");
    ASSERT_EQ(p.error, "");
    std::vector<std::string> lines;
    UIScript* runner = UIScript::StartWalk(p.steps, [&lines](const std::string& line) {
        if (line.rfind("party: ", 0) == 0) lines.push_back(line);
    });
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(1.0 / 60.0);
    };
    // Before the root is ready nothing is said, whatever changes.
    frames(3);
    inv->partyGroupArray = {Group("10001", "10000")};
    frames(3);
    EXPECT_TRUE(lines.empty());
    root->ready = true;
    frames(3);
    // A change of a member only, then of the leader, then a group without one.
    inv->partyGroupArray[0]->m_MemberOneCharUniqueId = engine::Text("10002");
    frames(2);
    inv->partyGroupArray[0]->m_LeaderCharUniqueId = engine::Text("10000");
    frames(2);
    inv->partyGroupArray = {Group("10000"), Group("")};
    inv->selectedPartyGroup = 1;
    frames(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"party: leader 10001", "party: leader 10000", "party: leader none"}));
    EXPECT_FALSE(runner->WalkEnded());
}

}  // namespace
