// The card front, the card back's skill rows and the reveal panel over a
// profile made in code, with the animation module and the audio recorder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "combat/data/SkillInfo.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/time/Time.h"
#include "engine/ui/RawImage.h"
#include "progression/cards/UICardBackPanel.h"
#include "progression/cards/UICardGetEffectPanel.h"
#include "progression/cards/UICardPanel.h"
#include "progression/cards/UIUpgradeCardSkillSlot.h"
#include "ui/popups/MenuWalkReport.h"

namespace {

using progression_test::Child;

// Adds to the boxes fixture what cards need: an animation module, a profile, and a sound record
// that starts empty for each test.
class CardsTest : public progression_test::BoxesTest {
protected:
    void SetUp() override {
        BoxesTest::SetUp();
        m_App->AddModule<engine::AnimationModule>();
        Profile();
        // The recorder is static and shared by the tests of the process, so without this Plays
        // would also count sounds from earlier ones.
        engine::AudioRecorder::Clear();
    }
    template <class A>
    static A* Adopt(std::unique_ptr<A> asset, const std::string& name) {
        asset->SetName(name);
        // Taken before the move, after which the unique_ptr is null. The store owns the asset from
        // then on and the returned pointer is only borrowed.
        A* raw = asset.get();
        engine::AssetStore::Adopt(std::move(asset));
        return raw;
    }
    // A card front with every part; frames with one sprite per rarity.
    UICardPanel* Card(engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Card", parent);
        auto* card = go->AddComponent<UICardPanel>();
        card->m_CharCG = Child(card, "Art")->AddComponent<engine::RawImage>();
        card->m_WeaponCG = Child(card, "Weapon")->AddComponent<engine::RawImage>();
        card->m_CharName = Child(card, "Name")->AddComponent<engine::UIText>();
        card->m_CharLevel = Child(card, "Level")->AddComponent<engine::UIText>();
        card->m_BattlePoint = Child(card, "BP")->AddComponent<engine::UIText>();
        card->m_BackgroundColor = Child(card, "Frame")->AddComponent<UICharRareImage>();
        card->m_BackgroundColor->m_BGImage = Child(card->m_BackgroundColor.Get(), "Image")->AddComponent<engine::Image>();
        for (int r = 0; r < 7; ++r)
            card->m_BackgroundColor->m_SpriteBGSet.emplace_back(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}));
        return card;
    }
    // Rarity starts at 1 and the sprites at 0: rarity 3 gives index 2. Rarity 0 is raised to index
    // 0, so it shares the first frame with rarity 1. Above 7 the index would leave the vector,
    // which operator[] does not check.
    engine::Sprite* FrameOf(const UICardPanel* card, int rare) const {
        return card->m_BackgroundColor->m_SpriteBGSet[size_t(std::max(rare - 1, 0))].Get();
    }
    // Matches the clip by the exact name it was given in Adopt.
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const engine::AudioRecord& r : engine::AudioRecorder::records())
            if (r.clip == clip) ++n;
        return n;
    }
};

TEST_F(CardsTest, CardFrontLevelsAndTheWeaponPage) {
    CharInfo* d = Def(1001, 3);
    d->initLevel = 7;
    InvItemInfo* weapon = Item(4300);
    d->defaultWeaponInfo = weapon;
    UICardPanel* card = Card();

    card->SetCardDetail(d, false);
    EXPECT_EQ(card->m_CharLevel->text(), "07");
    EXPECT_TRUE(card->m_CharCG->gameObject()->activeSelf());
    EXPECT_FALSE(card->m_WeaponCG->gameObject()->activeSelf());
    EXPECT_EQ(card->m_BackgroundColor->m_BGImage->sprite(), FrameOf(card, 3));
    // A definition has no battle points of its own, so the expected number comes from a temporary
    // record made from it.
    EXPECT_EQ(card->m_BattlePoint->text(), std::to_string(CharAttrib::createCharAttrib(d)->GetBattlePoint()));

    card->SetCardDetail(d, true);
    EXPECT_FALSE(card->m_CharCG->gameObject()->activeSelf());
    EXPECT_TRUE(card->m_WeaponCG->gameObject()->activeSelf());
    EXPECT_EQ(card->m_BackgroundColor->m_BGImage->sprite(), FrameOf(card, 0)) << "the weapon page's first frame";

    std::shared_ptr<CharAttrib> c = m_Inv->addCharAttrib(d, 5, 0, 100, false);
    ASSERT_NE(c, nullptr);
    // From a record the card shows the record's own values: level 100 and rarity 5, not the
    // definition's initial level 7 and rarity 3.
    card->SetCardDetail(c.get(), false);
    EXPECT_EQ(card->m_CharLevel->text(), "100");
    EXPECT_EQ(card->m_BackgroundColor->m_BGImage->sprite(), FrameOf(card, 5));
    EXPECT_EQ(card->m_BattlePoint->text(), std::to_string(c->GetBattlePoint()));
    c->defaultWeaponData = std::make_shared<InvItemData>();
    c->defaultWeaponData->itemInfo = weapon;
    // A level unlike the character's 100, so the label proves which of the two the weapon page
    // reads.
    c->defaultWeaponData->modLevel = 4;
    card->SetCardDetail(c.get(), true);
    EXPECT_EQ(card->m_CharLevel->text(), "04") << "the weapon's mod level";
}

TEST_F(CardsTest, CardBackClearsRowsBeyondTheSkills) {
    CharInfo* d = Def(1001);
    auto* skill = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
    // Three skill levels, with costs set in the first alone; skill level 1 reads index 0.
    skill->levelInfoArray.resize(3);
    skill->levelInfoArray[0].mpCost = 12;
    skill->levelInfoArray[0].skillCoolDown = 1.5f;
    d->skillAttacks.emplace_back(skill);
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Back");
    auto* back = go->AddComponent<UICardBackPanel>();
    back->m_CharHP = Child(back, "HP")->AddComponent<engine::UIText>();
    // Two rows against one skill, so the second has nothing to show and must be hidden.
    for (int j = 0; j < 2; ++j) {
        auto* row = Child(back, "Row")->AddComponent<UIUpgradeCardSkillSlot>();
        row->m_SkillDetail = Child(row, "Detail")->AddComponent<engine::UIText>();
        back->m_SkillSlot.emplace_back(row);
    }
    std::shared_ptr<CharAttrib> c = m_Inv->addCharAttrib(d, 1, 0, 1, false);
    back->SetCardDetail(c.get());
    UnitAttrib cur;
    c->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    EXPECT_EQ(back->m_CharHP->text(), std::to_string(cur.hpMax));
    const int level = c->getSkilllevel(0, nullptr);
    // The skill's level is asked, not assumed: the row is visible while that level has an entry in
    // levelInfoArray, that is from 1 to 3.
    EXPECT_EQ(back->m_SkillSlot[0]->gameObject()->activeSelf(), level >= 1 && level <= 3);
    // The expected text is 15 characters long with the tab counted as one; whatever follows it in
    // the label is left unchecked.
    if (level == 1) EXPECT_EQ(back->m_SkillSlot[0]->m_SkillDetail->text().substr(0, 15), "MP: 12\tCD: 1.5s");
    EXPECT_FALSE(back->m_SkillSlot[1]->gameObject()->activeSelf()) << "no second skill";
}

// Drives the reveal panel by frames, from its creation through the clip to the delayed done sound.
class RevealTest : public CardsTest {
protected:
    // A panel (inactive until Start) with a result anchor, `anchors`
    // material anchors, a one-second reveal clip and both sounds.
    void Make(int anchors) {
        m_Panel = engine::GameObject::Create<engine::RectTransform>("Reveal");
        m_Panel->SetActive(false);
        UICardPanel* tpl = Card(m_Panel->transform());
        tpl->gameObject()->SetActive(false);
        auto* reveal = m_Panel->AddComponent<UICardGetEffectPanel>();
        reveal->m_CardTemplate = tpl;
        reveal->m_FinalCardAnchor = Child(reveal, "Final")->transform();
        for (int i = 0; i < anchors; ++i) reveal->m_MaterialCardAnchor.emplace_back(Child(reveal, "Material")->transform());
        auto clip = std::make_unique<engine::AnimationClip>();
        clip->m_Length = 1.0f;
        auto* anim = m_Panel->AddComponent<engine::Animation>();
        anim->m_Clip = Adopt(std::move(clip), "Reveal");
        reveal->m_CardAnimation = anim;
        reveal->m_ProccessSound = Adopt(std::make_unique<engine::AudioClip>(), "Process");
        reveal->m_DoneSound = Adopt(std::make_unique<engine::AudioClip>(), "Done");
        m_Reveal = reveal;
        // Activated after the template, anchors, clip and sounds are all in place, because the
        // first frame already creates the cards from them and then hides the panel.
        m_Panel->SetActive(true);
        Frame();
    }
    void Seconds(float s) {
        // Counts 60 frames to a second and adds 0.5 to round to the nearest, so that 2.1 s is 126
        // frames even if the float product falls just below.
        for (int i = 0; i < int(s * 60.0f + 0.5f); ++i) Frame();
    }
    engine::GameObject* m_Panel = nullptr;
    UICardGetEffectPanel* m_Reveal = nullptr;
};

TEST_F(RevealTest, CloseIsIgnoredDuringTheRevealAndCancelsTheDoneSound) {
    Make(3);
    EXPECT_FALSE(m_Panel->activeSelf()) << "hidden from its first frame";
    ASSERT_EQ(m_Reveal->m_MaterialCard.size(), 3u);
    EXPECT_FLOAT_EQ(m_Reveal->m_ResultCard->transform()->localScale().x, 0.003f);
    int closed = 0;
    engine::Delegate<void()> count([&] { ++closed; });
    m_Reveal->onPanelClosed.Add(count);

    std::vector<std::string> lines;
    MenuWalkReport::Listen([&](const std::string& line) { lines.push_back(line); });
    m_Inv->addCharAttrib(Def(1001), 1, 0, 1, true);  // a Normal character added while hidden
    // The listener writes to a local vector, so it is taken off as soon as the one line of
    // interest has been caught.
    MenuWalkReport::Listen(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"reveal: 1001"});
    EXPECT_TRUE(m_Panel->activeSelf());
    EXPECT_EQ(Plays("Process"), 1);
    Seconds(0.5f);
    // Half a second into the one-second clip: the call is dropped, not remembered, so the panel
    // does not close by itself when the clip ends.
    m_Reveal->ClosePanel();
    EXPECT_TRUE(m_Panel->activeSelf()) << "the reveal still plays";
    Seconds(0.75f);
    m_Reveal->ClosePanel();
    EXPECT_FALSE(m_Panel->activeSelf());
    // One event for two calls: the ignored one tells listeners nothing.
    EXPECT_EQ(closed, 1);
    // The clock now stands at 0.5 + 0.75 + 1.5 = 2.75 s after the start, well past the 2 s at
    // which the done sound would have played, so closing really cancelled it.
    Seconds(1.5f);
    EXPECT_EQ(Plays("Done"), 0) << "closed before 2 s";

    // Left open, the done sound follows 2 s later.
    m_Reveal->PlayGetCharAttribAnimation(m_Inv->charAttribArray[0]);
    Seconds(2.1f);
    EXPECT_EQ(Plays("Done"), 1);
    // The handler holds a reference to the local counter and must be gone before this body ends.
    m_Reveal->onPanelClosed.Remove(count);
}

TEST_F(RevealTest, MergeShowsOneCardPerMaterialAndCompositionStartsNothing) {
    Make(3);
    CharInfo* merged = Def(1002);
    // Set before the character is added, since the panel looks at the type while it is told of the
    // addition.
    merged->charType = CharType::Composition;
    m_Inv->addCharAttrib(merged, 1, 0, 1, true);
    EXPECT_FALSE(m_Panel->activeSelf());
    EXPECT_EQ(Plays("Process"), 0);

    auto a = m_Inv->addCharAttrib(Def(1001), 1, 0, 1, false);
    auto b = m_Inv->addCharAttrib(Def(1003), 1, 0, 1, false);
    // Two materials on three anchors: the cards are filled from the front and the spare third is
    // hidden.
    m_Reveal->PlayMergeAnimation(a, {a, b});
    EXPECT_TRUE(m_Panel->activeSelf());
    EXPECT_TRUE(m_Reveal->m_MaterialCard[0]->gameObject()->activeSelf());
    EXPECT_TRUE(m_Reveal->m_MaterialCard[1]->gameObject()->activeSelf());
    EXPECT_FALSE(m_Reveal->m_MaterialCard[2]->gameObject()->activeSelf());
    // Started while the merge is still on show. A single character has no materials, so the two
    // cards left from the merge must be hidden again.
    m_Reveal->PlayGetCharAttribAnimation(b);
    for (const auto& card : m_Reveal->m_MaterialCard) EXPECT_FALSE(card->gameObject()->activeSelf());
}

}  // namespace
