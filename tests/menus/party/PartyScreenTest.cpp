// The party screen in the authored menu scene: swaps by drag through the
// UI driver, the party group buttons, the detail boxes filled without gaps
// (and a new character's mark cleared), the save read back, leaving with a
// group without a leader, the platform's stands and pose per screen, and
// the inert guest box.

#include <string>
#include <vector>

#include "PartyFixture.h"
#include "engine/core/app/Log.h"
#include "engine/ui/UIDriver.h"
#include "menus/party/UIPartyPanel.h"
#include "profile/records/UnitAttrib.h"

namespace menus_test {
namespace {

const std::string kParty = "/2DCanvas/MiddlePanel/PartyPanel/Party";

class PartyScreenTest : public PartyFixture {
protected:
    // Every test makes its profile before calling this, as the menu is opened over it. The waits
    // go in order: menu loaded, cover gone, then the party panel showing. Both readiness and the
    // name are asked, because readiness alone would also hold for the panel that was showing
    // before. A failed ASSERT here leaves only this helper, not the calling test.
    void OpenParty() {
        LoadMenuReady();
        ASSERT_GE(FramesUntil([&] { return m_Scene->IsReady(); }), 0);  // the start-up cover is gone
        m_Middle->ShowPanel(Screen("PartyPanel"));
        ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()) && NameOf(m_Middle->ShowingPanel()) == "PartyPanel"; }), 0);
        m_Platform = Find<UI3DModelController>("/PartyPlatform");
        ASSERT_NE(m_Platform, nullptr);
    }
    static engine::Vector2 Centre(const std::string& path) { return engine::UIDriver::Read(path).screenRect.center(); }
    // The driver takes an offset from the start point, not an end point, so the two centres are
    // subtracted. With the leader at (100, 50) and member one at (300, 50) the drag is (200, 0).
    // Both centres are read at the call, so the panel must already be laid out.
    static engine::UIPressResult DragOnto(const std::string& from, const std::string& to) {
        return engine::UIDriver::Drag(kParty + "/" + from, Centre(kParty + "/" + to) - Centre(kParty + "/" + from));
    }
    // A place without a character holds a null id. It becomes "" here, so a case can write an
    // empty place as "" and the position of each id still counts.
    std::vector<std::string> Slots() {
        std::vector<std::string> out;
        for (const engine::Text& id : m_Inv->getCurrentPartyGroup()->GetEnumerator())
            out.push_back(id ? *id : std::string());
        return out;
    }
    // A node without text reads as "?", which keeps it apart from a label that is there but empty.
    static std::string Text(const std::string& path) { return engine::UIDriver::Read(path).text.value_or("?"); }
    static bool Shown(const std::string& path) { return engine::UIDriver::Read(path).active; }
    // The profile as its save file holds it, read by a second, inert profile.
    struct Saved {
        std::vector<std::string> leaders;
        std::vector<int> exps;
    };
    // The object is deactivated before the component is added, so the second profile does not run
    // beside the live one. It borrows the live profile's character and item tables before loading,
    // and only the save's own data is compared.
    Saved ReadBack() {
        engine::GameObject* go = engine::GameObject::Create("ReadBack");
        go->SetActive(false);
        Inventory* inv = go->AddComponent<Inventory>();
        inv->charInfoRes = m_Inv->charInfoRes;
        inv->invItemInfoRes = m_Inv->invItemInfoRes;
        Saved s;
        EXPECT_TRUE(inv->loadGame());
        for (const auto& g : inv->partyGroupArray)
            s.leaders.push_back(g && g->m_LeaderCharUniqueId ? *g->m_LeaderCharUniqueId : std::string());
        // A missing record reads as -1, so it cannot pass for a record whose exp is 0.
        for (const auto& c : inv->charAttribArray) s.exps.push_back(c ? c->exp : -1);
        // Destroyed at once rather than at the end of a frame, so no second profile is left when
        // the test steps on.
        engine::Object::DestroyImmediate(go);
        return s;
    }
    int m_Raised = 0;
    // Call it after OpenParty, so that raises during the opening are not counted, and once per
    // set-up: a second call would add a second handler and every raise would count twice.
    void CountChanges() {
        m_Raised = 0;
        m_Inv->selectedPartyChanged.Add(engine::Delegate<void()>([this] { ++m_Raised; }));
    }
};

TEST_F(PartyScreenTest, DragsSwapTwoMembersAndNothingElse) {
    struct Case {
        std::string name, from, to;
        std::vector<std::string> slots;  // the group afterwards
        int raised;                      // selectedPartyChanged raises
        bool dragFirst = false;          // a drag of the leader onto the empty place comes first
    };
    const std::vector<Case> cases = {
        {"leader onto member one swaps", "Leader", "MemberOne", {"10001", "10000", ""}, 1},
        {"member one onto the leader swaps", "MemberOne", "Leader", {"10001", "10000", ""}, 1},
        {"onto an empty place", "Leader", "MemberTwo", {"10000", "10001", ""}, 0},
        {"from an empty place", "MemberTwo", "MemberOne", {"10000", "10001", ""}, 0},
        {"onto its own place", "Leader", "Leader", {"10000", "10001", ""}, 0},
        // The shared drag layer still shows the leader from the first drag.
        {"from an empty place after another drag", "MemberTwo", "MemberOne", {"10000", "10001", ""}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, not once per case. Doing it by hand
        // gives each case a new scene and profile, so a swap from one case cannot reach the next.
        TearDown();
        SetUp();
        MakeProfile([&](Inventory& inv) {
            Own(inv, Def("Striker"), "10000");
            Own(inv, Def("Guardian"), "10001");
            inv.partyGroupArray = {Group(0, "10000", "10001")};
        });
        OpenParty();
        CountChanges();
        // This drag ends on an empty place and must raise nothing itself. It comes after
        // CountChanges, so the expected 0 covers both drags.
        if (c.dragFirst) ASSERT_TRUE(DragOnto("Leader", "MemberTwo").ok);
        // The distance from a place to itself is zero, which would be no drag at all. A fixed 30
        // to the right makes it a real drag.
        if (c.from == c.to) {
            ASSERT_TRUE(engine::UIDriver::Drag(kParty + "/" + c.from, engine::Vector2(30, 0)).ok);
        } else {
            ASSERT_TRUE(DragOnto(c.from, c.to).ok);
        }
        EXPECT_EQ(Slots(), c.slots);
        EXPECT_EQ(m_Raised, c.raised);
        // The drag layer must be hidden after every drop, whether it swapped or not.
        EXPECT_FALSE(Shown(kParty + "/DragLayer"));
        // The boxes follow the group; the save holds it after the frame.
        const std::string leaderName = c.slots[0] == "10000" ? Def("Striker")->DisplayName() : Def("Guardian")->DisplayName();
        EXPECT_EQ(Text(kParty + "/Detail0/Content/Name"), leaderName);
        Step(2);
        // The profile has one group, so the list read back has one leader: "10001" after a swap,
        // "10000" when nothing changed.
        EXPECT_EQ(ReadBack().leaders, std::vector<std::string>{c.slots[0]});
        // The platform rebuilds with the new leader on stand 0.
        ASSERT_GE(Settled(), 0);
        EXPECT_EQ(StandName(0), c.slots[0] == "10000" ? "Striker" : "Guardian");
    }
}

TEST_F(PartyScreenTest, TheSelectedGroupsButtonShowsItsLayerAndPressingItRaisesNothing) {
    MakeProfile([&](Inventory& inv) {
        Own(inv, Def("Striker"), "10000");
        Own(inv, Def("Guardian"), "10001");
        inv.partyGroupArray = {Group(0, "10000"), Group(1, "10001"), Group(2, "10000", "10001")};
    });
    OpenParty();
    CountChanges();
    const std::string groups = kParty + "/Groups/Group";
    // Reads the three buttons anew at each call, so the whole row is compared. A layer left on at
    // the old button fails as surely as one missing at the new.
    auto layers = [&] {
        std::vector<bool> v;
        for (int i = 0; i < 3; ++i) v.push_back(Shown(groups + std::to_string(i) + "/Selected"));
        return v;
    };
    EXPECT_EQ(layers(), (std::vector<bool>{true, false, false}));
    // Group 0 is already selected. The press itself must succeed, yet selectedPartyChanged stays
    // silent, so listeners do not redraw for nothing.
    ASSERT_TRUE(engine::UIDriver::Click(groups + "0").ok);
    EXPECT_EQ(m_Raised, 0);
    const engine::UIPressResult press = engine::UIDriver::Click(groups + "1");
    ASSERT_TRUE(press.ok) << press.error;
    // The path that took the click is compared, while the path that was hit is printed on failure.
    // That shows what lay in the way if something covers the button.
    EXPECT_EQ(press.clickedPath, groups + "1") << press.hitPath;
    EXPECT_EQ(m_Raised, 1);
    EXPECT_EQ(m_Inv->selectedPartyIndex(), 1);
    EXPECT_EQ(layers(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Text(kParty + "/Detail0/Content/Name"), Def("Guardian")->DisplayName());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(groups + std::to_string(i) + "/Locked")) << i;
}

TEST_F(PartyScreenTest, DetailBoxesFillWithoutGapsAndANewCharactersMarkIsClearedAndSaved) {
    MakeProfile([&](Inventory& inv) {
        Own(inv, Def("Striker"), "10000");
        Own(inv, Def("Guardian"), "10001");
        Own(inv, Def("Ranger"), "10002", 5);
        // Member one is left empty on purpose. The boxes close the gap: the leader goes to
        // Detail0, the third place's character to Detail1, and Detail2 shows its empty state.
        inv.partyGroupArray = {Group(0, "10000", "", "10002")};
    });
    OpenParty();
    EXPECT_EQ(Text(kParty + "/Detail0/Content/Name"), Def("Striker")->DisplayName());
    EXPECT_EQ(Text(kParty + "/Detail1/Content/Name"), Def("Ranger")->DisplayName());
    EXPECT_FALSE(Shown(kParty + "/Detail2/Content"));
    EXPECT_TRUE(Shown(kParty + "/Detail2/Empty"));
    EXPECT_NE(Text(kParty + "/Detail1/Content/HP"), "");
    // The mark of a new character is kept in exp. Showing the character has to bring it to 0 in
    // the live record, and two frames later the save must agree.
    EXPECT_EQ(m_Inv->getCharAttrib(engine::Text("10002"))->exp, 0);
    Step(2);
    EXPECT_EQ(ReadBack().exps, (std::vector<int>{0, 0, 0}));
    // The grid shows after the fade-in, one box per owned character.
    ASSERT_TRUE(Shown(kParty + "/Grid"));
    // The grid counts owned characters, not members: three boxes, though the group holds only two.
    EXPECT_EQ(Find<UICharSelectGrid>(kParty + "/Grid")->m_Boxes.size(), 3u);
}

TEST_F(PartyScreenTest, LeavingWithAGroupWithoutLeaderGivesItTheFirstOwnedCharacter) {
    MakeProfile([&](Inventory& inv) {
        Own(inv, Def("Striker"), "10000");
        Own(inv, Def("Guardian"), "10001");
        inv.partyGroupArray = {Group(0, "10000")};
    });
    OpenParty();
    // The screens' preparation already repaired the groups once: empty it now.
    m_Inv->partyGroupArray = {Group(0, "")};
    // Group 0 is selected after the array has been replaced, so that the screen reads the emptied
    // group. Detail0 then has to show its empty state.
    m_Inv->selectedPartyIndex(0);
    EXPECT_TRUE(Shown(kParty + "/Detail0/Empty"));
    EXPECT_FALSE(m_Platform->m_CameraAnimationControl->GetBool("isIndex"));
    // The opening transition must be over before going back. Otherwise the index panel could still
    // be visible from before, and the wait below would not prove that the way back had finished.
    ASSERT_GE(FramesUntil([&] { return !Shown("/2DCanvas/MiddlePanel/IndexPanel"); }), 0);
    m_Middle->BackToLastPanel();
    ASSERT_GE(FramesUntil([&] { return NameOf(m_Middle->ShowingPanel()) == "IndexPanel" && Ready(m_Middle->ShowingPanel()) &&
                                       !Shown("/2DCanvas/MiddlePanel/PartyPanel"); }), 0);
    // Leaving fills only the leader's place, with "10000", the first character owned. "10001" is
    // owned too but is not added as a member.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"10000", "", ""}));
    EXPECT_TRUE(m_Platform->m_CameraAnimationControl->GetBool("isIndex"));
    ASSERT_GE(Settled(), 0);
    EXPECT_EQ(StandName(0), "Striker");
}

TEST_F(PartyScreenTest, TheStandsShowOnTheIndexAndPartyScreensOnly) {
    MakeProfile([&](Inventory& inv) {
        Own(inv, Def("Striker"), "10000");
        inv.partyGroupArray = {Group(0, "10000")};
    });
    // Capturing starts before the screen opens, so the final count of 0 errors covers all three
    // screens and every rebuild between them.
    engine::LogCapture log;
    OpenParty();
    auto standsShown = [&] { return Active(m_Platform->m_ModelDisplayTransform[0]); };
    EXPECT_TRUE(standsShown());
    m_Middle->ShowPanel(Screen("StagePanel"));
    ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }), 0);
    EXPECT_FALSE(standsShown());
    // Rebuilt after the frame, out of sight below the hidden stands.
    ASSERT_GE(Settled(), 0);
    ASSERT_NE(m_Platform->UnitAt(0), nullptr);
    // The unit exists, but its stand is inactive, so it is inactive in the hierarchy whatever its
    // own flag says. This is why a rebuild on the stage screen stays unseen.
    EXPECT_FALSE(m_Platform->UnitAt(0)->gameObject()->activeInHierarchy());
    m_Middle->ShowPanelWithCleanStack(Screen("IndexPanel"));
    ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }), 0);
    EXPECT_TRUE(standsShown());
    ASSERT_GE(Settled(), 0);
    EXPECT_EQ(StandName(0), "Striker");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PartyScreenTest, AGuestBoxShowsOnlyARecordHandedToIt) {
    MakeProfile();
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Guest");
    auto* box = go->AddComponent<UIGuestSelectBox>();
    box->m_CharHP = engine::Ref<engine::UIText>(
        engine::GameObject::Create<engine::RectTransform>("HP", go->transform())->AddComponent<engine::UIText>());
    box->m_BtnUnlock = engine::Ref<engine::GameObject>(engine::GameObject::Create("Unlock", go->transform()));
    // One frame passes with no record given. The box must not pick one by itself in its first
    // frame.
    Step();
    EXPECT_EQ(box->m_TargetCharAttrib, nullptr);
    std::shared_ptr<CharAttrib> rec = CharAttrib::createCharAttrib(Def("Striker"));
    // The level is raised after the record is made, so the HP shown must come from the record as
    // it stands at level 3, not from its definition.
    rec->level = 3;
    box->SetByCharAttrib(rec);
    UnitAttrib cur;
    // The expected HP comes from the record's own calculation with none of its three optional
    // inputs. The test therefore holds when the numbers in the character tables change.
    rec->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    EXPECT_EQ(box->m_CharHP->text(), std::to_string(cur.hpMax));
    EXPECT_FALSE(box->m_BtnUnlock->activeSelf());
    // Handing over null is the way to empty the box. It drops the record, hides the box and brings
    // back the unlock object that SetByCharAttrib had hidden.
    box->m_CharInfo(nullptr);
    EXPECT_EQ(box->m_TargetCharAttrib, nullptr);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(box->m_BtnUnlock->activeSelf());
}

}  // namespace
}  // namespace menus_test
