/*
 * Gives the upgrade tests a known inventory, a working text table and panels whose parts are
 * assigned in code. SetUp prepares the profile, the popups and the event counters; Info and Own
 * then supply definitions and owned characters, which a test passes to a single panel or to Hub.
 * Hub builds the tabs, joins them to one upgrade panel and switches it on, and it must run before
 * Hints or CurrentId, which read m_Hub. Panels and tests work on the same m_Inv, so what a panel
 * spends or refunds can be read there directly.
 */
#pragma once
// The upgrade hub built in code over a profile made in code: king level 20,
// the owned list's boxes under a grid, the six tab panels with every part,
// a popup hub (confirmation, buy cash, king level) and the recording top
// bar.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../ProgressionFixture.h"
#include "combat/data/SkillInfo.h"
#include "engine/content/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIModule.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "progression/cards/UICardBackPanel.h"
#include "progression/cards/UICardPanel.h"
#include "progression/upgrade/UIUpgradeCharGemPanel.h"
#include "progression/upgrade/UIUpgradeCharRarePanel.h"
#include "progression/upgrade/UIUpgradeCharSuperTransformPanel.h"
#include "progression/upgrade/UIUpgradeLevelPanels.h"
#include "progression/upgrade/UIUpgradePanel.h"
#include "shop/popups/KingLevelBuyPanel.h"
#include "shop/popups/PopupBuyPanel.h"
#include "tests/ui/PopupFixture.h"
#include "ui/popups/PopupPanel.h"

namespace upgrade_test {

using progression_test::Child;

// The using-declarations make these helpers public here, so UpgradeFixture can call them as static
// functions while deriving from a different fixture.
struct Popups : popups_test::PopupFixture {
    using PopupFixture::ConfirmTemplate;
    using PopupFixture::Hub;
    using PopupFixture::Template;
    using PopupFixture::TopBar;
};

class UpgradeFixture : public progression_test::BoxesTest {
protected:
    void SetUp() override {
        // Comes first because the next line already uses m_App.
        BoxesTest::SetUp();
        m_App->AddModule<engine::UIModule>();
        Profile();
        // Written after Profile(), so every test starts from these amounts whatever the profile
        // holds. The king level is also the second number in level texts such as "1/20".
        m_Inv->kingLevel = 20;
        m_Inv->cash = 0;
        m_Inv->goldcoin = 0;
        // Installs the table behind TextResLang::get. Popup() reads it too, so expected texts are
        // looked up by id and not spelled out in the tests.
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
        auto* king = Popups::Template<KingLevelBuyPanel>("KingLevelBuyPanel");
        // Has to exist because KingText() reads this label.
        king->m_Text = Child(king, "Text")->AddComponent<engine::UIText>();
        m_Popups = Popups::Hub({Popups::ConfirmTemplate(), Popups::Template<PopupBuyPanel>("BuyPanel"), king});
        m_Bar = Popups::TopBar();
        // Builds that buy cash through the top bar click its cash button instead of showing the buy popup.
        m_Bar->m_CashBtn->onClick().AddListener([this] { ++m_CashClicks; });
        // Counts each change event and ignores the id it carries. Adding characters may count as
        // well, so tests set the counter to zero just before the part they check.
        m_Inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>([this](int32_t) { ++m_ChangeEvents; }));
    }

    // The definition `id`, made once (shard item 4207, max rarity 7).
    CharInfo* Info(int32_t id) {
        // A reference to the map slot: a new id starts as null and is filled once, and later calls
        // return the same object. Changes to a definition, such as a shard list or maxRare,
        // therefore last until the end of the test.
        CharInfo*& d = m_Infos[id];
        if (!d) d = Def(id);
        return d;
    }
    // An owned character of definition `id`.
    std::shared_ptr<CharAttrib> Own(int32_t id, int32_t level = 1, int32_t rare = 1) {
        // The order differs from the parameters above: Own takes level and then rarity, while
        // addCharAttrib takes rarity, quality and level. Own(1001, 3, 2) is level 3 at rarity 2.
        return m_Inv->addCharAttrib(Info(id), rare, 0, level, false);
    }

    static engine::UIText* Text(engine::Component* parent, const char* name) {
        return Child(parent, name)->AddComponent<engine::UIText>();
    }
    static engine::Button* Button(engine::Component* parent, const char* name) {
        engine::GameObject* go = Child(parent, name);
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }

    // One template serves the character and the weapon level panel, because both have members of
    // the same names. The result has no parent until Hub places it under its root.
    template <class P>
    static P* MakeLevelPanel(const char* name) {
        auto* p = engine::GameObject::Create<engine::RectTransform>(name)->AddComponent<P>();
        p->m_NowLevel = Text(p, "NowLevel");
        p->m_NextLevel = Text(p, "NextLevel");
        p->m_NowBattlePoint = Text(p, "NowBP");
        p->m_NextBattlePoint = Text(p, "NextBP");
        p->m_CashIcon = Child(p, "Cash");
        p->m_CrystalIcon = Child(p, "Crystal");
        p->m_CostText = Text(p, "Cost");
        p->m_LevelUpBtn = Button(p, "LevelUp");
        p->m_AutoLevelUpBtn = Button(p, "Auto");
        p->m_UpgradeGroup = Child(p, "Upgrade");
        p->m_MaxLevelGroup = Child(p, "Max");
        p->m_LevelUpTips = Child(p, "Tips");
        p->m_BPUpTips = Text(p, "BPTips");
        return p;
    }

    // The tests find the rank text in m_RankDesc at step 0, and in m_RankCurDesc and
    // m_RankNextDesc from step 1 on, so all three labels are needed.
    UIUpgradeCharSuperTransformPanel* STPanel() {
        auto* p = engine::GameObject::Create<engine::RectTransform>("ST")->AddComponent<UIUpgradeCharSuperTransformPanel>();
        p->m_NormalGroup = Child(p, "Normal");
        p->m_LockedGroup = Child(p, "Locked");
        p->m_TransformCG = Child(p, "CG")->AddComponent<engine::RawImage>();
        p->m_SkillTitle = Text(p, "Title");
        p->m_SkillDesc = Text(p, "Desc");
        p->m_RankDesc = Text(p, "Rank");
        p->m_UpgradeGroup = Child(p, "UpgradeGroup");
        p->m_RankCurDesc = Text(p, "Cur");
        p->m_RankNextDesc = Text(p, "Next");
        p->m_ButtonText = Text(p, "ButtonText");
        p->m_ButtonEffect = Child(p, "Glow");
        return p;
    }

    // Seven stars.
    static UICharRareStarBar* StarBar(engine::Component* parent, const char* name) {
        auto* bar = Child(parent, name)->AddComponent<UICharRareStarBar>();
        // The stars may share a name because the bar holds them by index. Seven images cover the
        // highest rarity that Info's definitions have.
        for (int i = 0; i < 7; ++i) bar->m_RareArray.emplace_back(Child(bar, "Star")->AddComponent<engine::Image>());
        return bar;
    }
    UIUpgradeCharRarePanel* RarePanel() {
        auto* p = engine::GameObject::Create<engine::RectTransform>("Rare")->AddComponent<UIUpgradeCharRarePanel>();
        p->m_NowRare = StarBar(p, "NowRare");
        p->m_NextRare = StarBar(p, "NextRare");
        p->m_NowBattlePoint = Text(p, "NowBP");
        p->m_NextBattlePoint = Text(p, "NextBP");
        p->m_RareUpGroup = Child(p, "RareUp");
        p->m_MergeGroup = Child(p, "Merge");
        p->m_ShardCost = Text(p, "ShardCost");
        p->m_RareUpBtn = Button(p, "RareUpBtn");
        p->m_ShardSearchPanel = Child(p, "Search");
        // Starts hidden, so a test that finds it active knows that a failed upgrade opened it.
        p->m_ShardSearchPanel->SetActive(false);
        p->m_LevelUpTips = Child(p, "Tips");
        p->m_BPUpTips = Text(p, "BPTips");
        p->m_UpgradeGroup = Child(p, "Upgrade");
        p->m_MaxLevelGroup = Child(p, "Max");
        p->m_ExchangeText = Text(p, "ExchangeText");
        p->m_ExchangeBtn = Button(p, "Exchange");
        return p;
    }

    // Here the type only goes into the object's name, "Gem0" to "Gem3"; what a slot stands for
    // comes from its position in the panel's array.
    static UIGemSlot* GemSlot(engine::Component* parent, int type) {
        auto* s = Child(parent, ("Gem" + std::to_string(type)).c_str())->AddComponent<UIGemSlot>();
        s->m_GemLevel = Text(s, "Level");
        s->m_GemCount = Text(s, "Count");
        s->m_GemShape = Child(s, "Shape")->AddComponent<engine::Image>();
        // Sprites without a texture are enough, since they only have to exist as four separate
        // objects.
        for (int i = 0; i < 4; ++i) s->m_GemSprite.emplace_back(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}));
        s->m_GemDesc = Text(s, "Desc");
        s->m_UpgradeBtn = Button(s, "Up");
        s->m_CanUpgradeFX = Child(s, "Glow");
        return s;
    }

    // Fewer wings can be asked for to test a panel with missing ones. Button and description are
    // added in pairs, so one index reaches both.
    UIUpgradeCharGemPanel* GemPanel(int wings = 4) {
        auto* p = engine::GameObject::Create<engine::RectTransform>("GemPanel")->AddComponent<UIUpgradeCharGemPanel>();
        p->m_CharName = Text(p, "Name");
        for (int t = 0; t < 4; ++t) p->m_GemDetailSlot.emplace_back(GemSlot(p, t));
        p->m_LevelUpTips = Child(p, "Tips");
        p->m_BPUpTips = Text(p, "BPTips");
        for (int i = 0; i < wings; ++i) {
            p->m_WingButton.emplace_back(Button(p, "Wing"));
            p->m_WingDesc.emplace_back(Text(p, "WingDesc"));
        }
        return p;
    }

    // The hub over a grid of boxes, one per attrib (null: a locked box of definition `lockedId`).
    UIUpgradePanel* Hub(const std::vector<std::shared_ptr<CharAttrib>>& owned, int32_t lockedId = 0) {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("UpgradePanel");
        // Inactive while the parts are assigned, so the hub first becomes active with all its
        // references set.
        root->SetActive(false);
        m_Hub = root->AddComponent<UIUpgradePanel>();
        m_Grid = Child(m_Hub, "Grid")->transform();
        m_Hub->m_CharOwnedCharPanel = m_Grid;
        for (const auto& c : owned) {
            UICharSelectBox* box = NewSelectBox();
            box->transform()->SetParent(m_Grid, false);
            if (c) {
                box->SetByCharAttrib(c);
            } else {
                box->m_CharInfo(Info(lockedId));
                box->IsLocked(true);
            }
        }
        auto* card = Child(m_Hub, "Card")->AddComponent<UICardPanel>();
        card->m_CharCG = Child(card, "Art")->AddComponent<engine::RawImage>();
        card->m_WeaponCG = Child(card, "Weapon")->AddComponent<engine::RawImage>();
        card->m_CharName = Text(card, "Name");
        card->m_CharLevel = Text(card, "Level");
        card->m_BattlePoint = Text(card, "BP");
        m_Hub->m_UnitCGPanel = card;
        m_Hub->m_UnitIndexPanel = Child(m_Hub, "Index")->AddComponent<UICardBackPanel>();
        m_Level = MakeLevelPanel<UIUpgradeCharLevelPanel>("Level");
        m_Weapon = MakeLevelPanel<UIUpgradeWeaponLevelPanel>("Weapon");
        m_Rare = RarePanel();
        m_Gem = GemPanel();
        m_ST = STPanel();
        // The panels were made without a parent and are moved under the hub here. The list names
        // its type because five different pointer types would not deduce to one.
        for (engine::Component* p : std::initializer_list<engine::Component*>{m_Level, m_Weapon, m_Rare, m_Gem, m_ST})
            p->transform()->SetParent(m_Hub->transform(), false);
        m_Hub->m_UnitLevelUpPanel = m_Level;
        m_Hub->m_WeaponLevelUpPanel = m_Weapon;
        m_Hub->m_UnitRareUpPanel = m_Rare;
        m_Hub->m_UnitGemUpPanel = m_Gem;
        m_Hub->m_UnitSTUpPanel = m_ST;
        m_Hub->m_UnitIndexBtn = Button(m_Hub, "IndexBtn");
        m_Hub->m_UnitLevelUpBtn = Button(m_Hub, "LevelBtn");
        m_Hub->m_UnitRareUpBtn = Button(m_Hub, "RareBtn");
        m_Hub->m_UnitWeaponLevelUpBtn = Button(m_Hub, "WeaponBtn");
        m_Hub->m_UnitGemUpBtn = Button(m_Hub, "GemBtn");
        m_Hub->m_UnitSTUpBtn = Button(m_Hub, "STBtn");
        m_Hub->m_UnitWeaponHints = Child(m_Hub, "WeaponHint");
        m_Hub->m_UnitLevelHints = Child(m_Hub, "LevelHint");
        m_Hub->m_UnitRareHints = Child(m_Hub, "RareHint");
        m_Hub->m_UnitGemHints = Child(m_Hub, "GemHint");
        m_Hub->m_UnitSTHints = Child(m_Hub, "STHint");
        m_Hub->m_PrevUnitBtn = Child(m_Hub, "Prev");
        m_Hub->m_NextUnitBtn = Child(m_Hub, "Next");
        m_Hub->m_GemHintPanel = Child(m_Hub, "GemExplain");
        m_Hub->m_STHintPanel = Child(m_Hub, "STExplain");
        m_Hub->m_GemHintPanel->SetActive(false);
        m_Hub->m_STHintPanel->SetActive(false);
        // Only now does the hub go live; the frame after it lets the panels settle before the test
        // looks at them.
        root->SetActive(true);
        Frame();
        return m_Hub;
    }

    // The shown hint marks, in the hub's order ("-" for none).
    std::string Hints() const {
        std::string out;
        const std::pair<engine::GameObject*, const char*> marks[] = {
            {m_Hub->m_UnitWeaponHints.Get(), "weapon"}, {m_Hub->m_UnitLevelHints.Get(), "level"},
            {m_Hub->m_UnitRareHints.Get(), "rare"},     {m_Hub->m_UnitGemHints.Get(), "gem"},
            {m_Hub->m_UnitSTHints.Get(), "st"}};
        // activeSelf looks at the mark's own switch, so a hidden parent does not remove a mark
        // from the result.
        for (const auto& [go, name] : marks)
            if (go->activeSelf()) out += (out.empty() ? "" : ",") + std::string(name);
        return out.empty() ? "-" : out;
    }
    // Follows the target without a null check, so the hub must have a character selected.
    int32_t CurrentId() { return m_Hub->GetTargetAttrib()->charInfo->charInfoId; }
    bool KingPopup() const { return m_Popups->GetKingLevelBuyPanel()->IsDisplay(); }
    std::string KingText() const { return m_Popups->GetKingLevelBuyPanel()->m_Text->text(); }
    // True for either way of buying cash. The click count does not go back by itself, so after one
    // click this stays true until the test sets m_CashClicks to zero.
    bool BuyPopup() const { return m_Popups->GetBuyPanel()->IsDisplay() || m_CashClicks > 0; }
    static std::string Popup(int id) { return TextResLang::get(TextResGroupEnum::Popup, id); }

    // Definitions by id, filled by Info() on first use.
    std::map<int32_t, CharInfo*> m_Infos;
    PopupPanel* m_Popups = nullptr;
    popups_test::RecordingTopBar* m_Bar = nullptr;
    int m_ChangeEvents = 0;
    int m_CashClicks = 0;
    // Null until Hub() runs, as is m_Grid.
    UIUpgradePanel* m_Hub = nullptr;
    engine::Transform* m_Grid = nullptr;
    // Hub() sets these five panel pointers. Tests of a single tab can also point one at a panel
    // they build alone, in which case m_Hub stays null.
    UIUpgradeCharLevelPanel* m_Level = nullptr;
    UIUpgradeWeaponLevelPanel* m_Weapon = nullptr;
    UIUpgradeCharRarePanel* m_Rare = nullptr;
    UIUpgradeCharGemPanel* m_Gem = nullptr;
    UIUpgradeCharSuperTransformPanel* m_ST = nullptr;
};

}  // namespace upgrade_test
