// The unit headers and the party panels: the state bar's end marker, the
// large header following the controlled unit with one subscription and a
// redraw in the next frame, the members' and the guests' small headers.
#include "campaign/driver/BattleLogicControllerAuto.h"
#include "campaign/hud/UIUnitAutoPartyGroup.h"
#include "campaign/hud/UIUnitHpMpHeader.h"
#include "campaign/hud/UIUnitPartyPanels.h"
#include "campaign/hud/UIUnitStateBar.h"
#include "combat/stats/CharAttribCPN.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "profile/records/CharAttrib.h"
#include "engine/ui/UIText.h"
#include "tests/campaign/hud/HudFixture.h"
#include "tests/campaign/ladder/LadderFixture.h"
#include "ui/widgets/UIFaceIcon.h"

namespace campaign_test {
namespace {

// The object is created with a RectTransform from the start, which Bar needs to set a size.
// Without a parent it becomes a root object.
engine::GameObject* Rect(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}

// A bar 200 wide with an end marker.
UIUnitStateBar* Bar(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = Rect(name, parent);
    // The width fixes the numbers of the end marker test: measured from the middle, the bar runs
    // from x = -100 to x = 100.
    go->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 20});
    // The bar is never handed this image, yet the tests reach it through m_ImageCompRef, so it has
    // to be on the object before the bar is added.
    auto* image = go->AddComponent<engine::Image>();
    image->SetType(engine::ImageType::Filled);
    image->SetFillMethod(engine::FillMethod::Horizontal);
    auto* bar = go->AddComponent<UIUnitStateBar>();
    // The marker is a child of the bar, so its local x is measured in the bar's own space.
    bar->m_EndTransform = Rect("End", go)->transform();
    return bar;
}

template <class Header>
Header* MakeHeader(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = Rect(name, parent);
    auto* header = go->AddComponent<Header>();
    header->m_HpBar = Bar("Hp", go);
    header->m_MpBar = Bar("Mp", go);
    engine::GameObject* faceGo = Rect("Face", go);
    auto* face = faceGo->AddComponent<UIFaceIcon>();
    face->m_FaceIcon = faceGo->AddComponent<engine::RawImage>();
    header->m_UnitFace = face;
    // The branch is dropped at compile time for other header types, so they need no
    // m_SelectedArrow member.
    if constexpr (std::is_same_v<Header, UIUnitSubHeader>) header->m_SelectedArrow = Rect("Arrow", go)->transform();
    return header;
}

template <class Panel>
Panel* MakePanel(const std::string& name, int headers) {
    engine::GameObject* go = Rect(name);
    auto* panel = go->AddComponent<Panel>();
    // Headers are added in index order, and that order decides which unit each one shows: the
    // first header takes the first unit.
    for (int i = 0; i < headers; ++i) panel->m_IconArray.emplace_back(MakeHeader<UIUnitSubHeader>("H" + std::to_string(i), go));
    return panel;
}

class Headers : public HudFixture {
protected:
    // Starts a battle with `members` heroes of one skill each. StartHud puts at most three into
    // the party, so larger counts gain nothing. `beforeStart` runs in the loaded scene before the
    // battle is awaited, which lets a test place its headers in time to see the first controlled
    // unit.
    BattleLogicController* Battle(int members, const std::function<void()>& beforeStart) {
        std::vector<CharInfo*> party;
        for (int i = 0; i < members; ++i) party.push_back(Hero(3101 + i, {Skill("S" + std::to_string(i), {{0, 1}})}));
        Stage(StageType::Normal);
        return StartHud(party, "DriverBattle", beforeStart);
    }
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
};

TEST_F(Headers, TheEndMarkerRidesOnTheEndOfTheFillFromEitherSide) {
    UIUnitStateBar* bar = Bar("Bar", Rect("Canvas"));
    struct Row {
        int origin;
        float value, fill, x;
    };
    // With origin 0 the marker is at -100 + 200 * fill, so 0.25 gives -50. Origin 1 mirrors it to
    // 100 - 200 * fill, so 0.25 gives 50. Values outside 0 to 1 are clamped first: 1.5 counts as 1
    // and -2 as 0.
    const Row rows[] = {{0, 1, 1, 100},   {0, 0, 0, -100}, {0, 0.25f, 0.25f, -50}, {0, 1.5f, 1, 100},
                        {1, 1, 1, -100},  {1, 0, 0, 100},  {1, 0.25f, 0.25f, 50},  {0, -2, 0, -100}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.origin << " " << r.value);
        bar->m_ImageCompRef->SetFillOrigin(r.origin);
        bar->SetFillAmount(r.value);
        EXPECT_FLOAT_EQ(bar->fillAmount(), r.fill);
        EXPECT_FLOAT_EQ(bar->m_EndTransform->localPosition().x, r.x);
    }
}

TEST_F(Headers, TheLargeHeaderFollowsTheControlledUnitAndRedrawsInTheNextFrame) {
    UIUnitHpMpHeader* header = nullptr;
    // The callback fills `header` through its reference capture while Battle is still running, so
    // the pointer is valid once Battle returns.
    BattleLogicController* d = Battle(2, [&] { header = MakeHeader<UIUnitHpMpHeader>("Header"); });
    ASSERT_NE(d, nullptr);
    Frames(1);
    Unit* leader = d->m_ControlUnit.Get();
    EXPECT_EQ(header->m_TargetUnit.Get(), leader);
    UnitAttribCPN* stats = leader->stats();
    const int hpMax = stats->CurAttrib().hpMax;
    const int mpMax = stats->CurAttrib().mpMax;
    // The MP bar is checked as a share of mpMax, which means nothing for a unit without MP.
    ASSERT_GT(mpMax, 0);
    // SetCurHpDec counts in hundredths of a hit point, hence the factor 100. The integer division
    // may round down, which the 0.01 tolerance below absorbs: a maximum of 130 would give 32, a
    // fill of 0.246.
    stats->SetCurHpDec(hpMax / 4 * 100);
    stats->SetCurMp(mpMax / 2);
    EXPECT_FLOAT_EQ(header->m_HpBar->fillAmount(), 1);  // not before the next frame
    Frames(1);
    EXPECT_NEAR(header->m_HpBar->fillAmount(), 0.25f, 0.01f);
    EXPECT_NEAR(header->m_MpBar->fillAmount(), 0.5f, 0.01f);
    // Counted before the event is raised again for the same unit; a header that subscribed a
    // second time would make the count one higher.
    const size_t subscribers = stats->hpMpChangedEvent.Count();
    // A change to the unit already shown changes nothing.
    d->controlUnitChangedEvent.Invoke(nullptr, leader);
    EXPECT_EQ(stats->hpMpChangedEvent.Count(), subscribers);
    // The switch rebinds the header at once: target and subscriptions are checked with no frame
    // between. Only the bars wait for the next frame.
    ASSERT_TRUE(d->SwitchControlPlayer(1));
    Unit* next = Member(d, 1);
    EXPECT_EQ(header->m_TargetUnit.Get(), next);
    // A handler is identified by object and method together, so this finds this header's
    // subscription and no one else's. The old unit must have lost it, or its changes would still
    // reach the header.
    EXPECT_FALSE(stats->hpMpChangedEvent.Contains({header, &UIUnitHpMpHeaderBase::OnUnitHPMPChanged}));
    EXPECT_TRUE(next->stats()->hpMpChangedEvent.Contains({header, &UIUnitHpMpHeaderBase::OnUnitHPMPChanged}));
    Frames(1);
    EXPECT_FLOAT_EQ(header->m_HpBar->fillAmount(),
                    static_cast<float>(next->stats()->CurHp()) / static_cast<float>(next->stats()->CurAttrib().hpMax));
    // Its destruction leaves the unit's and the driver's events.
    engine::Object::Destroy(header->gameObject());
    Frames(1);
    EXPECT_FALSE(next->stats()->hpMpChangedEvent.Contains({header, &UIUnitHpMpHeaderBase::OnUnitHPMPChanged}));
    EXPECT_FALSE(d->controlUnitChangedEvent.Contains({header, &UIUnitHpMpHeader::OnControlUnitChanged}));
    // With the header gone, a change of HP and a switch of the controlled unit raise both events
    // once more; neither may reach the destroyed object.
    next->stats()->SetCurHpDec(100);
    ASSERT_TRUE(d->SwitchControlPlayer(0));
    Frames(1);
}

TEST_F(Headers, ADeadUnitsFaceTurnsGreyAndARevivedOneWhite) {
    UIUnitSubHeader* header = nullptr;
    BattleLogicController* d = Battle(2, [&] { header = MakeHeader<UIUnitSubHeader>("Sub"); });
    ASSERT_NE(d, nullptr);
    Unit* unit = Member(d, 1);
    // Bound by hand, since a small header standing outside any panel has nothing that assigns it a
    // unit.
    header->AssignTargetUnit(unit);
    struct Row {
        int hp;
        float grey;
    };
    // The order matters: the unit dies first, and the second row then brings it back with a single
    // hit point, which is enough to turn the face white.
    for (const Row& r : {Row{0, 0.5f}, Row{1, 1.0f}}) {
        SCOPED_TRACE(r.hp);
        unit->stats()->SetCurHpDec(r.hp * 100);
        Frames(1);
        const engine::Color c = header->m_UnitFace->m_FaceIcon->color();
        EXPECT_FLOAT_EQ(c.r, r.grey);
        EXPECT_FLOAT_EQ(c.a, 1);
    }
    // Rebinding the unit shown keeps one subscription; none unbinds it.
    const size_t subscribers = unit->stats()->hpMpChangedEvent.Count();
    header->AssignTargetUnit(unit);
    EXPECT_EQ(unit->stats()->hpMpChangedEvent.Count(), subscribers);
    // Binding to null has to release exactly the one subscription this header held.
    header->AssignTargetUnit(nullptr);
    EXPECT_EQ(unit->stats()->hpMpChangedEvent.Count(), subscribers - 1);
    // Zero HP turned the face grey in the first row above. Now the face must keep the white left
    // by the last row, because the header no longer follows the unit.
    unit->stats()->SetCurHpDec(0);
    Frames(1);
    EXPECT_FLOAT_EQ(header->m_UnitFace->m_FaceIcon->color().r, 1);  // no unit: nothing drawn
}

TEST_F(Headers, TheMembersPanelShowsAHeaderPerMemberWithTheArrowOnTheControlledOne) {
    struct Row {
        int members;
        int shown;  // of two headers
    };
    // A lone member gets no header at all, since there is no one to switch to. Two members fill
    // both headers, and with three the last one goes without.
    for (const Row& r : {Row{1, 0}, Row{2, 2}, Row{3, 2}}) {
        SCOPED_TRACE(r.members);
        Fresh();
        UIUnitSwitchPlayerPanel* panel = nullptr;
        BattleLogicController* d = Battle(r.members, [&] { panel = MakePanel<UIUnitSwitchPlayerPanel>("Members", 2); });
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->m_PlayerTeam.units.size(), static_cast<size_t>(r.members));
        Frames(1);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            UIUnitSubHeader* h = panel->m_IconArray[static_cast<size_t>(i)].Get();
            EXPECT_EQ(Shown(h), i < r.shown);
            // A hidden header has no member behind it, so its target and arrow are not checked.
            if (i >= r.shown) continue;
            EXPECT_EQ(h->m_TargetUnit.Get(), Member(d, static_cast<size_t>(i)));
            // The battle begins with member 0 under control, so the arrow starts there.
            EXPECT_EQ(h->m_SelectedArrow->gameObject()->activeSelf(), i == 0);
        }
        // The switch below needs a second member.
        if (r.members < 2) continue;
        ASSERT_TRUE(d->SwitchControlPlayer(1));
        EXPECT_FALSE(panel->m_IconArray[0]->m_SelectedArrow->gameObject()->activeSelf());
        EXPECT_TRUE(panel->m_IconArray[1]->m_SelectedArrow->gameObject()->activeSelf());
        // Fetched while the panel still exists, because its array cannot be read after the
        // destruction. Afterwards the pointer only names the handler to look for.
        UIUnitSubHeader* second = panel->m_IconArray[1].Get();
        engine::Object::Destroy(panel->gameObject());
        Frames(1);
        EXPECT_FALSE(d->controlUnitChangedEvent.Contains({panel, &UIUnitHeaderPanel::OnControlUnitChanged}));
        EXPECT_FALSE(Member(d, 1)->stats()->hpMpChangedEvent.Contains({second, &UIUnitHpMpHeaderBase::OnUnitHPMPChanged}));
    }
}

TEST_F(Headers, TheGuestPanelShowsTheGuestsAndHidesInACharacterDemonstration) {
    UIUnitGuestPanel* panel = nullptr;
    BattleLogicController* d = Battle(1, [&] { panel = MakePanel<UIUnitGuestPanel>("Guests", 1); });
    ASSERT_NE(d, nullptr);
    Frames(1);
    EXPECT_FALSE(Shown(panel->m_IconArray[0].Get()));
    // Each guest gets its own unique id and is added separately, with frames in between for its
    // unit to join the battle.
    for (const char* id : {"g1", "g2"}) {
        auto guest = CharAttrib::createCharAttrib(m_Tinker);
        guest->charUniqueId = std::string(id);
        d->ForceAddGuestUnit(guest);
        Frames(3);
    }
    ASSERT_EQ(d->m_GuestUnits.size(), 2u);
    EXPECT_TRUE(Shown(panel->m_IconArray[0].Get()));
    EXPECT_EQ(panel->m_IconArray[0]->m_TargetUnit.Get(), d->m_GuestUnits[0].Get());  // the second gets none
    EXPECT_TRUE(panel->gameObject()->activeSelf());

    // The second half needs another stage type, so it starts from a new fixture state. The
    // fighters come from the demonstration list instead of a party, which is why StartHudScene is
    // called directly and not StartHud.
    Fresh();
    Stage(StageType::CharacterDemonstration);
    m_Inv->battleDemonstrationCharArray = {CharAttrib::createCharAttrib(m_Striker)};
    UIUnitGuestPanel* shown = nullptr;
    StartHudScene("DriverBattle", [&] { shown = MakePanel<UIUnitGuestPanel>("Guests", 1); });
    Frames(1);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->gameObject()->activeSelf());
}

using LadderHeaders = ladder_test::LadderFixture;

// A ladder party group with `headers` small headers.
UIUnitAutoPartyGroup* PartyGroup(const std::string& name, bool playerSide, int headers) {
    // The side flag decides whose name and fighters the group shows. The headers get no unit here;
    // the group binds them itself when the fight starts.
    engine::GameObject* go = Rect(name);
    auto* group = go->AddComponent<UIUnitAutoPartyGroup>();
    group->m_IsPlayerSide = playerSide;
    group->m_NameText = Rect("Name", go)->AddComponent<engine::UIText>();
    for (int i = 0; i < headers; ++i)
        group->m_SubHeaderGroup.emplace_back(MakeHeader<UIUnitSubHeader>("H" + std::to_string(i), go));
    return group;
}

TEST_F(LadderHeaders, EachPartyGroupShowsItsSidesNameAndAHeaderPerFighterWhenTheFightStarts) {
    m_Inv->playerName = engine::Text("Ace");
    BattleLogicControllerAuto* d = Load(Fight(3, 2, true));
    ASSERT_NE(d, nullptr);
    UIUnitAutoPartyGroup* mine = PartyGroup("Mine", true, 2);
    UIUnitAutoPartyGroup* theirs = PartyGroup("Theirs", false, 3);
    Frames(1);
    // Until the fight starts no header may show, whichever side it belongs to.
    for (UIUnitAutoPartyGroup* g : {mine, theirs})
        for (const auto& h : g->m_SubHeaderGroup) EXPECT_FALSE(h->gameObject()->activeSelf());
    int starts = 0;
    // Kept in a variable so that the same handler can be passed to Remove later; it captures a
    // local of this test and must not outlive it.
    engine::Event<>::Handler count = [&] { ++starts; };
    d->battleStartEvent.Add(count);
    // Stops at the first start, or after 600 frames so that a fight that never begins fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 600 && starts == 0; ++i) Frames(1);
    ASSERT_EQ(starts, 1);
    d->battleStartEvent.Remove(count);
    EXPECT_EQ(mine->m_NameText->text(), "Ace");
    EXPECT_EQ(theirs->m_NameText->text(), "Rival");
    struct Row {
        UIUnitAutoPartyGroup* group;
        const UnitTeam* team;
    };
    // Both sides go through the same checks, each against its own team list from the driver.
    for (const Row& r : {Row{mine, &d->PlayerTeamList()}, Row{theirs, &d->EnemyTeamList()}}) {
        SCOPED_TRACE(r.group->gameObject()->GetName());
        for (size_t i = 0; i < r.group->m_SubHeaderGroup.size(); ++i) {
            SCOPED_TRACE(i);
            UIUnitSubHeader* h = r.group->m_SubHeaderGroup[i].Get();
            // A header is bound only if the team has a fighter at its index; with two fighters,
            // headers 0 and 1 show and header 2 stays hidden with no target.
            const bool bound = i < r.team->Count();
            EXPECT_EQ(h->gameObject()->activeSelf(), bound);
            EXPECT_EQ(h->m_TargetUnit.Get(), bound ? r.team->units[i] : nullptr);
        }
    }
    // Without a prepared fight the rival side keeps the player's name.
    m_Inv->ladderFightSet = nullptr;
    theirs->InitHeaderDisplay();
    EXPECT_EQ(theirs->m_NameText->text(), "Ace");
    engine::Object::Destroy(theirs->gameObject());
    Frames(1);
    // The group must take its handler off the driver when it goes, as the driver outlives it.
    EXPECT_FALSE(d->battleStartEvent.Contains({theirs, &UIUnitAutoPartyGroup::InitHeaderDisplay}));
}

}  // namespace
}  // namespace campaign_test
