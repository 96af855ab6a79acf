// The image widgets' lookups (own list, default source, fallback) and the
// star bar's clamping, on widgets made in code.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "foundation/config/GameConfig.h"
#include "progression/widgets/UICharElementType.h"
#include "progression/widgets/UICharLadderRankImage.h"
#include "progression/widgets/UICharRareImage.h"
#include "progression/widgets/UICharRareStarBar.h"

namespace {

// Tests three kinds of image lookup and a star bar on widgets built by hand. In the lookup tests
// one widget, usually named Table, holds the list and another reaches it through its default
// source link, so a single call on the second widget passes through both. Each test makes its own
// widgets inside a fresh application, fills the public lists and links, calls the lookup or setter
// and reads the resulting images back. Cases within a test share their widgets, so state left by
// one case is still there in the next.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    void TearDown() override { m_App.reset(); }

    // Tests tell sprites apart by pointer alone, so all of them can be made from the same
    // arguments.
    static engine::Sprite* NewSprite() { return engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}); }
    // The store takes over the unique_ptr and the test keeps a plain pointer that it must not
    // delete. The cast is valid because the object adopted is a Material.
    static engine::Material* NewMaterial() {
        return static_cast<engine::Material*>(engine::AssetStore::Adopt(std::make_unique<engine::Material>()));
    }
    template <class T>
    static T* Widget(const char* name) {
        return engine::GameObject::Create<engine::RectTransform>(name)->AddComponent<T>();
    }
    static engine::Image* ImageUnder(engine::Component* parent, const char* name) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent->transform())
            ->AddComponent<engine::Image>();
    }

    std::unique_ptr<engine::Application> m_App;
};

TEST_F(WidgetsTest, RareFrameLooksUpOwnListThenDefaultSourceThenFallsBack) {
    std::vector<engine::Sprite*> s;
    for (int i = 0; i < 4; ++i) s.push_back(NewSprite());
    engine::Material* m0 = NewMaterial();
    engine::Material* m1 = NewMaterial();

    // The shared table: rarities 1..3, the second entry left empty;
    // materials only for the first two.
    auto* table = Widget<UICharRareImage>("Table");
    // Rarity r is looked up at index r - 1: 1 gives s[0], 2 meets the empty entry and 3 gives
    // s[2]. The materials end one entry earlier, so rarity 3 has a sprite but a null material.
    table->m_SpriteBGSet = {s[0], nullptr, s[2]};
    table->m_MaterialBGSet = {m0, m1};
    auto* user = Widget<UICharRareImage>("User");
    user->m_defaultCharRareSpriteSource = table;
    auto* own = Widget<UICharRareImage>("Own");
    // A single sprite and no materials: rarity 1 is found here with a null material, while rarity
    // 3 has to go on to the table.
    own->m_SpriteBGSet = {s[3]};
    own->m_defaultCharRareSpriteSource = table;
    auto* bare = Widget<UICharRareImage>("Bare");

    struct Case {
        const char* what;
        UICharRareImage* widget;
        int rare;
        bool found;
        engine::Sprite* sprite;
        engine::Material* material;
    } cases[] = {
        {"rarity 0 shows entry 0", table, 0, true, s[0], m0},
        {"rarity 1 shows entry 0", table, 1, true, s[0], m0},
        {"an empty entry falls back to entry 0", table, 2, false, s[0], m0},
        {"an entry beyond the materials has none", table, 3, true, s[2], nullptr},
        {"beyond the list, no source: the last entry", table, 9, false, s[2], m1},
        {"an empty own list takes the source's entry", user, 3, true, s[2], nullptr},
        {"an empty own list keeps the source's fallback", user, 9, false, s[2], m1},
        {"the own entry before the source", own, 1, true, s[3], nullptr},
        {"the source before the own fallback", own, 3, true, s[2], nullptr},
        {"neither source nor own entry: own last entry", own, 9, false, s[3], m1},
        {"nothing anywhere", bare, 2, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        engine::Sprite* sprite = NewSprite();  // stale outputs must be overwritten
        engine::Material* material = NewMaterial();
        EXPECT_EQ(c.widget->FindRareSprite(c.rare, sprite, material), c.found) << c.what;
        EXPECT_EQ(sprite, c.sprite) << c.what;
        EXPECT_EQ(material, c.material) << c.what;
    }

    // SetByRare writes the image whatever the lookup found.
    user->m_BGImage = ImageUnder(user, "Frame");
    // User has no list of its own, so rarity 1 reaches the image through the table: s[0] with m0.
    user->SetByRare(1);
    EXPECT_EQ(user->m_BGImage->sprite(), s[0]);
    EXPECT_EQ(user->m_BGImage->material(), m0);
    bare->m_BGImage = ImageUnder(bare, "Frame");
    // A sprite is put on the image first, so the null read back below can only come from
    // SetByRare.
    bare->m_BGImage->SetSprite(s[1]);
    bare->SetByRare(4);
    EXPECT_EQ(bare->m_BGImage->sprite(), nullptr);
}

TEST_F(WidgetsTest, DefaultSourcesThatLoopEndTheLookup) {
    auto* a = Widget<UICharRareImage>("A");
    auto* b = Widget<UICharRareImage>("B");
    // The two widgets name each other as source and neither has a list, so a lookup that simply
    // followed the links would go from A to B and back without end.
    a->m_defaultCharRareSpriteSource = b;
    b->m_defaultCharRareSpriteSource = a;
    engine::Sprite* sprite = nullptr;
    engine::Material* material = nullptr;
    EXPECT_FALSE(a->FindRareSprite(2, sprite, material));
    EXPECT_EQ(sprite, nullptr);
    auto* e = Widget<UICharElementType>("E");
    // The shortest loop: a widget that is its own source.
    e->m_defaultTypeSpriteSource = e;
    std::optional<UICharElementType::ElementTypeSpriteGroup> group;
    EXPECT_FALSE(e->FindTypeSpriteGroup(DamageElementType::BLADE, group));
    EXPECT_FALSE(group.has_value());
}

TEST_F(WidgetsTest, StarBarClampsAndShowsOnlyVisibleStars) {
    auto* bar = Widget<UICharRareStarBar>("Bar");
    bar->m_StarSprite = NewSprite();
    bar->m_EmptySprite = NewSprite();
    // The images are added in order, so index i is star i + 1, and the six of them set the upper
    // limit for both numbers.
    for (int i = 0; i < 6; ++i) bar->m_RareArray.emplace_back(ImageUnder(bar, "Star"));
    struct Case {
        int rare, max;
        int wantRare, wantMax;
    } cases[] = {{9, 6, 6, 6}, {-1, 6, 0, 6}, {5, 3, 5, 3}, {2, 9, 2, 6}, {4, -2, 4, 0}};
    for (const Case& c : cases) {
        // The rarity is written before the visible count here; the end of the test uses the
        // opposite order, where the result depends on it.
        bar->m_RareStar(c.rare);
        bar->m_MaxRareStar(c.max);
        EXPECT_EQ(bar->m_RareStar(), c.wantRare) << c.rare;
        EXPECT_EQ(bar->m_MaxRareStar(), c.wantMax) << c.max;
        for (int i = 0; i < 6; ++i) {
            engine::Image* star = bar->m_RareArray[size_t(i)].Get();
            EXPECT_EQ(star->sprite(), i < c.wantRare ? bar->m_StarSprite.Get() : bar->m_EmptySprite.Get());
            EXPECT_EQ(star->gameObject()->activeSelf(), i < c.wantMax) << "star " << i;
        }
    }
    // Without an empty sprite an unfilled star is hidden when the rarity is
    // written after the visible count.
    bar->m_EmptySprite = engine::Ref<engine::Sprite>();
    // The last case left a visible count of 0 and so every star hidden. Showing all six first
    // means that the inactive star checked below was hidden by the rarity written next.
    bar->m_MaxRareStar(6);
    bar->m_RareStar(2);
    // Index 1 is the last filled star for rarity 2 and index 2 the first unfilled one, so the two
    // checks pin the boundary.
    EXPECT_TRUE(bar->m_RareArray[1]->gameObject()->activeSelf());
    EXPECT_FALSE(bar->m_RareArray[2]->gameObject()->activeSelf());
}

TEST_F(WidgetsTest, ElementIconFoundFallbackOrUnchanged) {
    engine::Sprite* bladeBg = NewSprite();
    engine::Sprite* bladeIcon = NewSprite();
    engine::Sprite* impactBg = NewSprite();
    auto* table = Widget<UICharElementType>("Table");
    // IMPACT stands first on purpose: the fallback is the first group, so a BLADE that is found
    // and a BLADE that falls back give different sprites.
    table->m_TypeSpriteList = {{DamageElementType::IMPACT, impactBg, {1, 0, 0, 1}, NewSprite()},
                               {DamageElementType::BLADE, bladeBg, {0, 1, 0, 1}, bladeIcon}};
    auto* icon = Widget<UICharElementType>("Icon");
    icon->m_defaultTypeSpriteSource = table;
    icon->m_TypeBaseImage = ImageUnder(icon, "Base");
    icon->m_TypeIconImage = ImageUnder(icon, "Glyph");

    // The icon has no list of its own, so the group comes from the table and fills both images:
    // background and colour on the base, glyph on the icon.
    icon->SetByElementType(DamageElementType::BLADE);
    EXPECT_EQ(icon->m_TypeBaseImage->sprite(), bladeBg);
    EXPECT_EQ(icon->m_TypeBaseImage->color(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(icon->m_TypeIconImage->sprite(), bladeIcon);
    EXPECT_TRUE(icon->m_TypeIconImage->gameObject()->activeSelf());

    // An element without a group: the source's first group as fallback, the
    // icon hidden.
    icon->SetByElementType(DamageElementType::SHIELD);
    EXPECT_EQ(icon->m_TypeBaseImage->sprite(), impactBg);
    EXPECT_EQ(icon->m_TypeBaseImage->color(), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(icon->m_TypeIconImage->gameObject()->activeSelf());

    // No group at all: nothing changes.
    icon->m_defaultTypeSpriteSource = engine::Ref<UICharElementType>();
    // BLADE is asked for again because the table has it: if the old link still counted, the base
    // would turn to bladeBg and the glyph would show.
    icon->SetByElementType(DamageElementType::BLADE);
    EXPECT_EQ(icon->m_TypeBaseImage->sprite(), impactBg);
    EXPECT_FALSE(icon->m_TypeIconImage->gameObject()->activeSelf());
}

TEST_F(WidgetsTest, LadderBadgeShowsRankZeroAsStartRank) {
    // The entry for 40 and the text "40" below are written for this value, so the test stops here
    // if the constant changes.
    ASSERT_EQ(GameConfig::LADDER_START_RANK, 40);
    const engine::Color c10(1, 0, 0, 1), c20(0, 1, 0, 1), c40(0, 0, 1, 1), c100(1, 1, 0, 1);
    engine::Sprite* b40 = NewSprite();
    auto* table = Widget<UICharLadderRankImage>("Table");
    // Each number is the upper end of a band, in rising order: the first entry not below the rank
    // applies. So 20 takes the entry for 20, 21 the one for 40 and 1 the one for 10.
    table->m_RankSpriteList = {{10, NewSprite(), c10}, {20, NewSprite(), c20}, {40, b40, c40}, {100, NewSprite(), c100}};
    auto* badge = Widget<UICharLadderRankImage>("Badge");
    badge->m_defaultRankSpriteSource = table;
    badge->m_RankText = engine::GameObject::Create<engine::RectTransform>("Text", badge->transform())
                            ->AddComponent<engine::UIText>();
    badge->m_RankBaseImage = ImageUnder(badge, "Base");
    struct Case {
        int rank;
        const char* text;
        engine::Color color;
        bool badgeShown;
    } cases[] = {{0, "40", c40, true}, {21, "21", c40, true}, {20, "20", c20, true},
                 {1, "1", c10, true},  {101, "101", c10, false}};
    for (const Case& c : cases) {
        badge->SetByLadderRank(c.rank);
        EXPECT_EQ(badge->m_RankText->text(), c.text) << c.rank;
        EXPECT_EQ(badge->m_RankText->color(), c.color) << c.rank;
        EXPECT_EQ(badge->m_RankBaseImage->gameObject()->activeSelf(), c.badgeShown) << c.rank;
        // Only b40 is kept in a variable, so the sprite is compared for rank 0 alone; the other
        // ranks are told apart by text colour.
        if (c.badgeShown && c.rank == 0) EXPECT_EQ(badge->m_RankBaseImage->sprite(), b40);
    }
}

}  // namespace
