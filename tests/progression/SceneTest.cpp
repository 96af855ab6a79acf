// The character widgets as the main menu scene authors them: one shared
// table of rarity frames, elements and rank badges that every other
// instance names as its default source, and the reveal panel, which a
// Normal character added anywhere in the loaded scene sets playing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../menus/main/MainMenuFixture.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "profile/records/CharAttrib.h"
#include "progression/cards/UICardGetEffectPanel.h"
#include "progression/widgets/UICharLadderRankImage.h"
#include "ui/popups/MenuWalkReport.h"

namespace {

// Path below the menu scene's own transform, as Below() resolves it.
constexpr const char* kTable = "Templates/CharCardTables";

class CharacterScene : public menus_test::MainMenuFixture {
protected:
    // Every component of that type in the loaded scene, inactive ones too.
    template <class T>
    static std::vector<T*> All() {
        std::vector<T*> out;
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }
    // Gives null for a path that does not exist, and also finds inactive objects, such as the
    // reveal panel before it plays.
    engine::GameObject* Below(const std::string& path) const {
        engine::Transform* t = m_Scene->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Null when either the table object or the component on it is missing, so one assert on the
    // result covers both.
    template <class T>
    T* Table() const {
        engine::GameObject* go = Below(kTable);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Records are matched by clip name. A null clip counts as zero plays, so an expected count of
    // 1 also proves that the clip is set.
    static int Plays(const engine::AudioClip* clip) {
        int n = 0;
        for (const engine::AudioRecord& r : engine::AudioRecorder::records())
            if (clip && r.clip == clip->GetName()) ++n;
        return n;
    }
};

TEST_F(CharacterScene, OneTableHoldsEveryRarityElementAndRankAndEveryOtherWidgetNamesIt) {
    LoadMenu();
    Step();
    auto* rare = Table<UICharRareImage>();
    auto* element = Table<UICharElementType>();
    auto* rank = Table<UICharLadderRankImage>();
    ASSERT_TRUE(rare && element && rank);

    // An assert and not an expect, because the loop below indexes all seven entries. Index k holds
    // rarity k + 1.
    ASSERT_EQ(rare->m_SpriteBGSet.size(), 7u) << "rarities 1-7";
    for (size_t k = 0; k < 7; ++k) EXPECT_TRUE(rare->m_SpriteBGSet[k]) << "rarity " << k + 1;
    for (DamageElementType e : {DamageElementType::NONE, DamageElementType::IMPACT, DamageElementType::BLADE,
                                DamageElementType::PIERCE, DamageElementType::BULLET, DamageElementType::SHIELD}) {
        // The group is looked up by element, so the order of the table's list does not matter. The
        // assert keeps the empty optional from being dereferenced when the lookup fails.
        std::optional<UICharElementType::ElementTypeSpriteGroup> group;
        ASSERT_TRUE(element->FindTypeSpriteGroup(e, group)) << "element " << static_cast<int>(e);
        EXPECT_TRUE(group->m_BGSprite && group->m_IconSprite);
    }
    // Collected in list order, so the comparison below fails on a missing, extra, duplicate or
    // reordered rank.
    std::vector<int32_t> ranks;
    for (const auto& group : rank->m_RankSpriteList) {
        ranks.push_back(group.m_Rank);
        EXPECT_TRUE(group.m_BGSprite);
    }
    EXPECT_EQ(ranks, (std::vector<int32_t>{10, 20, 40, 100}));

    // Every other instance keeps no list of its own and names the table
    // (the reveal panel's cards, made at its creation, among them).
    int others = 0;
    // The table's own component is told apart by pointer, since the scene-wide search returns it
    // as well.
    for (UICharRareImage* w : All<UICharRareImage>())
        if (w != rare) {
            ++others;
            EXPECT_TRUE(w->m_SpriteBGSet.empty()) << w->gameObject()->GetPath();
            EXPECT_EQ(w->m_defaultCharRareSpriteSource.Get(), rare) << w->gameObject()->GetPath();
        }
    for (UICharElementType* w : All<UICharElementType>())
        if (w != element) {
            ++others;
            EXPECT_TRUE(w->m_TypeSpriteList.empty()) << w->gameObject()->GetPath();
            EXPECT_EQ(w->m_defaultTypeSpriteSource.Get(), element) << w->gameObject()->GetPath();
        }
    for (UICharLadderRankImage* w : All<UICharLadderRankImage>())
        if (w != rank) {
            ++others;
            EXPECT_EQ(w->m_defaultRankSpriteSource.Get(), rank) << w->gameObject()->GetPath();
        }
    // Without a lower bound the loops above would pass on a scene where the search found nothing.
    // The four cards alone give 4 x 3 = 12.
    EXPECT_GE(others, 10) << "two frames and an element on each of the four cards, and the screens' element icons";
}

TEST_F(CharacterScene, ANormalCharacterAddedPlaysTheRevealWhichClosesAfterItsAnimation) {
    LoadMenuReady();
    engine::GameObject* panelGo = Below("CardGetEffectPanel");
    ASSERT_NE(panelGo, nullptr);
    auto* panel = panelGo->GetComponent<UICardGetEffectPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panelGo->activeSelf()) << "hidden from its first frame";
    ASSERT_TRUE(panel->m_ResultCard);
    ASSERT_EQ(panel->m_MaterialCard.size(), 3u) << "one card per material anchor";
    EXPECT_EQ(panel->m_ResultCard->transform()->parent(), Below("CardGetEffectPanel/FinalCard")->transform());

    std::vector<std::string> lines;
    // rfind with position 0 matches only at the start of the line, so other reports made during
    // the grant are dropped.
    MenuWalkReport::Listen([&](const std::string& line) {
        if (line.rfind("reveal:", 0) == 0) lines.push_back(line);
    });
    // Drops whatever the menu played while loading, so the counts below cover the reveal alone.
    engine::AudioRecorder::Clear();
    auto* info = engine::GameObject::Create("Ranger")->AddComponent<CharInfo>();
    info->charInfoId = 1003;
    info->initLevel = 1;
    info->initRare = 1;
    info->maxRare = 7;
    info->defaultDamageElementType = DamageElementType::PIERCE;
    // The 3 and the 7 come back on the result card below: rarity 3 as the frame at index 2, level
    // 7 as the text "07".
    m_Inv->addCharAttrib(info, 3, 0, 7, true);
    // No frame runs between the grant and this line, so the one captured line proves that the
    // reveal starts inside addCharAttrib itself. It also ends the listener's use of the local
    // vector.
    MenuWalkReport::Listen(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"reveal: 1003"});
    EXPECT_TRUE(panelGo->activeSelf());
    EXPECT_EQ(Plays(panel->m_ProccessSound.Get()), 1);
    for (const auto& card : panel->m_MaterialCard) EXPECT_FALSE(card->gameObject()->activeSelf());

    // The result card's frame and element come from the shared table.
    UICardPanel* card = panel->m_ResultCard.Get();
    EXPECT_EQ(card->m_CharLevel->text(), "07");
    EXPECT_EQ(card->m_BackgroundColor->m_BGImage->sprite(), Table<UICharRareImage>()->m_SpriteBGSet[2].Get());
    std::optional<UICharElementType::ElementTypeSpriteGroup> pierce;
    ASSERT_TRUE(Table<UICharElementType>()->FindTypeSpriteGroup(DamageElementType::PIERCE, pierce));
    EXPECT_EQ(card->m_TypeIcon->m_TypeIconImage->sprite(), pierce->m_IconSprite.Get());

    // The close button does nothing while the reveal plays, then closes it
    // before the done sound is due.
    ASSERT_TRUE(panel->m_CardAnimation && panel->m_CardAnimation->isPlaying());
    // Counts over both presses below, so the final 1 also shows that the press during the
    // animation raised no close event.
    int closed = 0;
    panel->onPanelClosed.Add(engine::Delegate<void()>([&] { ++closed; }));
    auto* close = Below("CardGetEffectPanel/CloseButton")->GetComponent<engine::Button>();
    // Press() returns true here although the panel stays open: the button takes the press and the
    // panel ignores it.
    EXPECT_TRUE(close->Press());
    EXPECT_TRUE(panelGo->activeSelf());
    // FramesUntil gives a negative number when the limit runs out. The limit of 110 frames keeps
    // the second press ahead of the done sound.
    ASSERT_GE(FramesUntil([&] { return !panel->m_CardAnimation->isPlaying(); }, 110), 0);
    EXPECT_TRUE(close->Press());
    EXPECT_FALSE(panelGo->activeSelf());
    EXPECT_EQ(closed, 1);
    // Runs on after the close so that a done sound still pending would get the time to play and be
    // counted.
    Step(120);
    EXPECT_EQ(Plays(panel->m_DoneSound.Get()), 0) << "closed before 2 s";
}

}  // namespace
