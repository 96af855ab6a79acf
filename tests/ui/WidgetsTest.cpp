// Small widgets: reward icons, the smooth progress bar, the table label and
// the fly-to effect.

#include "PopupFixture.h"
#include "engine/core/time/Time.h"
#include "engine/render/ParticleSystem.h"
#include "ui/widgets/AnimMoveTo.h"
#include "ui/widgets/LabelText.h"
#include "ui/widgets/SmoothProgressBar.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "ui/widgets/UIInvItemSlot.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/time/DateTime.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventItemData.h"
#include "shop/popups/UITokenEventPanelBase.h"

namespace popups_test {
namespace {

// Gives the tests a hand-built reward slot, so that the parts left visible after SetItemInfo() can
// be compared with a plain list of names.
class WidgetsTest : public PopupFixture {
protected:
    // Shown() reports the parts in child order, which follows the order they are made in here.
    // Expected lists must keep to that order, as {"Icon", "Qty", "Name"} does.
    UIInvItemSlot* Slot() {
        engine::GameObject* go = Rect("Slot");
        auto* slot = go->AddComponent<UIInvItemSlot>();
        auto* face = Rect("Face", go)->AddComponent<UIFaceIcon>();
        slot->m_CharShardIcon = engine::Ref<UIFaceIcon>(face);
        slot->m_CashIcon = engine::Ref<engine::GameObject>(Rect("Cash", go));
        slot->m_CrystalIcon = engine::Ref<engine::GameObject>(Rect("Crystal", go));
        slot->m_ExpIcon = engine::Ref<engine::GameObject>(Rect("Exp", go));
        slot->m_ShardIcon = engine::Ref<engine::GameObject>(Rect("Shard", go));
        slot->m_ItemIcon = engine::Ref<engine::RawImage>(Rect("Icon", go)->AddComponent<engine::RawImage>());
        slot->m_ItemQty = engine::Ref<engine::UIText>(Rect("Qty", go)->AddComponent<engine::UIText>());
        slot->m_ItemName = engine::Ref<engine::UIText>(Rect("Name", go)->AddComponent<engine::UIText>());
        return slot;
    }
    // Names of the slot's parts that are shown.
    static std::vector<std::string> Shown(UIInvItemSlot* s) {
        std::vector<std::string> out;
        for (size_t i = 0; i < s->transform()->childCount(); ++i) {
            engine::GameObject* part = s->transform()->GetChild(i)->gameObject();
            if (part->activeSelf()) out.push_back(part->GetName());
        }
        return out;
    }
};

TEST_F(WidgetsTest, ARewardIconShowsOnlyWhatItsResourceCallsFor) {
    using V = std::vector<std::string>;
    struct Case {
        const char* type;
        bool displayQty;
        V shown;
        bool slotShown;
    };
    const Case cases[] = {
        {"cash", false, V{"Cash"}, true},
        {"cash", true, V{"Cash", "Name"}, true},
        {"goldcoin", true, V{"Crystal", "Name"}, true},
        {"exp", false, V{"Exp"}, true},
        {"item", true, V{}, true},    // no definition: the slot stays empty
        {"fame", true, V{}, true},    // a word no reader knows shows nothing
        {"token", true, V{}, false},  // the token event is over: the whole slot hides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.displayQty ? " with qty" : ""));
        UIInvItemSlot* slot = Slot();
        slot->SetItemInfo(Resource(c.type, 100), c.displayQty);
        EXPECT_EQ(Shown(slot), c.shown);
        EXPECT_EQ(slot->gameObject()->activeSelf(), c.slotShown);
        // Two visible parts mean an icon plus the name, and the quantity is then the tail of the
        // name text. The tail is four characters because the quantity above is 100: an x and three
        // digits.
        if (c.displayQty && c.shown.size() == 2) {
            const std::string& name = slot->m_ItemName->text();
            EXPECT_EQ(name.substr(name.size() - 4), "x100") << "name then x and the quantity, no space";
        }
    }
}

TEST_F(WidgetsTest, ATokenIconShowsTheRunningEventsPictureAndHidesOtherwise) {
    struct Case {
        const char* name;
        bool record;      // the server's event record is held
        int rewards;      // rewards held with it (-1: no list)
        double endsIn;    // seconds from now to the event's end
        bool running;
    };
    // The first four rows each break one condition and meet the others: no record, no list, an
    // empty list, an end one second in the past. The last row meets them all.
    const Case cases[] = {
        {"no event", false, 1, 60, false},
        {"no reward list", true, -1, 60, false},
        {"no rewards", true, 0, 60, false},
        {"over", true, 1, -1, false},
        {"running", true, 2, 60, true},
    };
    // The two sides differ, so the native-size check below would notice swapped width and height.
    const auto picture = std::make_unique<engine::Texture2D>(40, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionManager* connection = ConnectionManager::Instance();
        // The connection is shared by the rows. Without the resets, the "no reward list" row would
        // inherit the one reward of the row before it and, with a record that ends in 60 seconds,
        // count as running.
        connection->TokenEventDetail.reset();
        connection->TokenEventDataList.reset();
        if (c.record) {
            connection->TokenEventDetail = std::make_shared<TokenEventDetailData>();
            connection->TokenEventDetail->TokenImage = engine::Ref<engine::Texture2D>(picture.get());
            connection->TokenEventDetail->EndTime = engine::DateTime::Now().AddSeconds(c.endsIn);
        }
        if (c.rewards >= 0) {
            // emplace() makes a list that exists but is empty, which keeps the row with 0 rewards
            // distinct from the row with -1, where no list exists.
            connection->TokenEventDataList.emplace();
            for (int i = 0; i < c.rewards; ++i)
                connection->TokenEventDataList->push_back(std::make_shared<TokenEventItemData>());
        }
        EXPECT_EQ(UITokenEventPanelBase::IsRunningActivity(), c.running);
        UIInvItemSlot* slot = Slot();
        slot->SetItemInfo(Resource("token", 3), true);
        EXPECT_EQ(slot->gameObject()->activeSelf(), c.running);
        if (!c.running) continue;
        EXPECT_EQ(Shown(slot), (std::vector<std::string>{"Icon", "Qty", "Name"}));
        EXPECT_EQ(slot->m_ItemIcon->texture(), picture.get());
        EXPECT_EQ(slot->m_ItemIcon->rectTransform()->sizeDelta(), engine::Vector2(40, 24)) << "at its native size";
        EXPECT_EQ(slot->m_ItemQty->text(), "x3");
    }
}

TEST_F(WidgetsTest, OnlyACharacterIconPassesItsIdToTheScreen) {
    UIInvItemSlot* slot = Slot();
    std::vector<int32_t> pressed;
    slot->m_IconBtnFunc = engine::Delegate<void(int32_t)>([&](int32_t id) { pressed.push_back(id); });
    auto ch = Resource("char", 1);
    ch->ItemOrCharInfoId = 42;
    slot->SetItemInfo(ch, true);
    slot->OnIconBtnPress();
    auto item = Resource("item", 1);
    item->ItemOrCharInfoId = 7;
    // The same slot goes from a character to an item, so the second press must pass on neither the
    // 42 set before nor the item's own 7. Otherwise the list would hold a second entry.
    slot->SetItemInfo(item, true);
    slot->OnIconBtnPress();
    EXPECT_EQ(pressed, (std::vector<int32_t>{42}));
}

class BarTest : public PopupFixture {
protected:
    Zestrun::SmoothProgressBar* Bar(bool active = true) {
        engine::GameObject* go = Rect("Bar");
        go->SetActive(active);
        auto* bar = go->AddComponent<Zestrun::SmoothProgressBar>();
        bar->m_FillRect = engine::Ref<engine::RectTransform>(
            static_cast<engine::RectTransform*>(Rect("Fill", go)->transform()));
        return bar;
    }
    // Reads the filled fraction off the right edge, which holds for a bar that fills from left to
    // right. The other directions put it on another anchor.
    static float Fill(Zestrun::SmoothProgressBar* b) { return b->m_FillRect->anchorMax().x; }
};

TEST_F(BarTest, ASleepingBarWakesToMoveAtItsSpeedAndSleepsOnArrival) {
    Zestrun::SmoothProgressBar* bar = Bar();
    Step();  // its start shows the target (full)
    Step();  // and it falls asleep
    EXPECT_FALSE(bar->enabled());
    EXPECT_EQ(Fill(bar), 1.0f);
    bar->SetNormalizedSpeed(0.5f);  // half a bar per second
    bar->SetTargetValue(0);
    EXPECT_TRUE(bar->enabled()) << "a new target wakes it";
    // Thirty steps of 1/60 s at 0.5 per second take off 0.25 and leave 0.75. After forty more,
    // 0.583 is gone and 0.417 is left. The last sixty would take off 1.083 in total, so the bar
    // has to stop at exactly 0.
    Step(30);
    EXPECT_NEAR(Fill(bar), 0.75f, 0.02f);
    Step(40);
    EXPECT_NEAR(Fill(bar), 0.4167f, 0.02f);
    Step(60);
    EXPECT_EQ(Fill(bar), 0.0f);
    EXPECT_FALSE(bar->enabled());
}

TEST_F(BarTest, AnInactiveBarSnapsAndEqualBoundsReadFull) {
    Zestrun::SmoothProgressBar* hidden = Bar(false);
    hidden->SetTargetValue(0.25f);
    EXPECT_EQ(Fill(hidden), 0.25f);
    Zestrun::SmoothProgressBar* flat = Bar();
    // Equal bounds make the range zero, and a fraction would need a division by it. The widget
    // answers 1 instead, even when the target asked for is 0.
    flat->SetMinValue(5);
    flat->SetMaxValue(5);
    flat->SetTargetValue(0);
    EXPECT_EQ(flat->normalizedTargetValue(), 1.0f);
    flat->updateToTarget();
    EXPECT_EQ(Fill(flat), 1.0f);
    // The four directions put the fraction on their own anchors.
    struct Case {
        Zestrun::SmoothProgressBar::Direction d;
        engine::Vector2 min, max;
    };
    using D = Zestrun::SmoothProgressBar::Direction;
    // The bar still holds 0.25 from above. Filling from the left or bottom puts it on the maximum
    // anchor; filling from the right or top puts 1 - 0.25 = 0.75 on the minimum anchor. The other
    // axis spans 0 to 1.
    const Case cases[] = {{D::LeftToRight, {0, 0}, {0.25f, 1}},
                          {D::RightToLeft, {0.75f, 0}, {1, 1}},
                          {D::BottomToTop, {0, 0}, {1, 0.25f}},
                          {D::TopToBottom, {0, 0.75f}, {1, 1}}};
    for (const Case& c : cases) {
        hidden->m_direction = c.d;
        hidden->updateToTarget();
        EXPECT_EQ(hidden->m_FillRect->anchorMin(), c.min);
        EXPECT_EQ(hidden->m_FillRect->anchorMax(), c.max);
    }
}

TEST_F(PopupFixture, ALabelTakesItsTableTextOnTheFirstReadOnly) {
    auto* fixed = Rect("Fixed")->AddComponent<Zestrun::LabelText>();
    fixed->SetText("Authored");
    EXPECT_EQ(fixed->text(), "Authored") << "index 0 keeps the template text";
    auto* table = Rect("Table")->AddComponent<Zestrun::LabelText>();
    // With a non-zero index, the first text() swaps the early text for the table's and sets
    // m_LoadedLocalText. The expected words come from the same table, so the test does not depend
    // on their wording.
    table->m_TextIndex = 3;
    table->SetText("written early");
    const std::string expected = Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::UILabel, 3).value_or("");
    EXPECT_EQ(table->text(), expected);
    EXPECT_TRUE(table->m_LoadedLocalText);
    table->SetText("later");
    EXPECT_EQ(table->text(), "later") << "once taken, a written text stays";
}

TEST_F(PopupFixture, AFlyToWaitsItsDelayInGameTimeThenCurvesToTheTargetAndReturns) {
    engine::GameObject* go = Rect("Fly");
    // The object stays inactive until the effect and the speed are filled in, so the component's
    // start already finds both.
    go->SetActive(false);
    engine::GameObject* fx = Rect("Fx", go);
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    auto* fly = go->AddComponent<AnimMoveTo>();
    fly->m_ParticleEffect = engine::Ref<engine::GameObject>(fx);
    fly->m_Speed = 10;
    go->SetActive(true);
    go->transform()->SetPosition({0, 0, 5});
    Step();
    ASSERT_FALSE(fly->enabled()) << "idle after its start";
    EXPECT_FALSE(particles->isEmitting()) << "no playing on creation";
    engine::GameObject* target = Rect("Target");
    target->transform()->SetPosition({100, 50, -3});
    fly->MoveTo(target->transform(), 0.2f);
    EXPECT_TRUE(particles->isEmitting());
    // Gives the effect live particles, so the count of 0 at the end proves that they were cleared
    // and not just that emission stopped.
    particles->Emit(5);
    // Thirty steps are half a second, longer than the 0.2 s delay, so a delay counted in real time
    // would already have let the object go.
    engine::Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(go->transform()->position(), engine::Vector3(0, 0, 5)) << "time stands still: it waits";
    engine::Time::SetTimeScale(1);
    // Eleven steps come to 0.183 s, still inside the delay; three more make 0.233 s, just past it,
    // so some movement must show.
    Step(11);
    EXPECT_EQ(go->transform()->position(), engine::Vector3(0, 0, 5)) << "within its 0.2 s delay";
    Step(3);
    const engine::Vector3 moved = go->transform()->position();
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_GT(moved.y, 0.0f);
    int frames = 0;
    while (fly->enabled() && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(fly->enabled());
    EXPECT_EQ(go->transform()->position(), engine::Vector3(0, 0, 5)) << "back at its origin";
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_EQ(particles->particleCount(), 0) << "stopped and cleared";
}

}  // namespace
}  // namespace popups_test
