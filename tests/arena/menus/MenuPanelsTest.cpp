// The arena character list, coin exchange, settings and friend panels in the
// menu scene as authored: the cell looks and press outcomes of the character
// list, the detail box's gun and skill lines, the six exchange offers, the
// settings' looks, steps and stores, and the friend panel's tabs.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "arena/data/StaticResManager.h"
#include "arena/menus/panels/UICharListPanel.h"
#include "arena/menus/panels/UIFriendPanel.h"
#include "arena/menus/panels/UISettingPanel.h"
#include "arena/menus/panels/UIShopPanel.h"
#include "engine/ui/Slider.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "fx/audio/AudioMixerGroupManager.h"

namespace arena_menu_test {
namespace {

using Zestrun::TextResGroupEnum;
using Zestrun::TextResLang;
using Zestrun::UICharListSlot;

// Each path ends in a slash, so a test appends the object's name directly: Cell(10007) looks up
// "/Canvas/Menu/CharListPanel/List/Content/Char 10007".
const std::string kCells = "/Canvas/Menu/CharListPanel/List/Content/";
const std::string kOffers = "/Canvas/Menu/ShopPanel/List/Content/";
const std::string kSetting = "/Canvas/Menu/SettingPanel/";

// Expected texts come from the text table by group and index, so rewording an entry does not break
// a test. A missing entry becomes "?" rather than a read of an empty optional.
std::string Txt(TextResGroupEnum group, int index) { return TextResLang::get(group, index).value_or("?"); }

class MenuPanelsTest : public MenuFixture {
protected:
    // Null means either that no object has that name or that it lacks the component, so a caller
    // that reads through the result should assert on it first.
    static UICharListSlot* Cell(int32_t id) {
        engine::GameObject* go = engine::UIDriver::Find(kCells + "Char " + std::to_string(id));
        return go ? go->GetComponent<UICharListSlot>() : nullptr;
    }
    // The list's cells in order, each "<id>:<state>" as the walk's reporter writes them.
    static std::vector<int32_t> ListedIds() {
        // The ids are collected in the order the component search returns the cells, and the
        // comparison in the first test depends on that order. A cell with no record bound is
        // skipped before its id is read.
        std::vector<int32_t> ids;
        engine::GameObject* content = engine::UIDriver::Find("/Canvas/Menu/CharListPanel/List/Content");
        for (auto* cell : content->GetComponentsInChildren<UICharListSlot>())
            if (cell->Record()) ids.push_back(cell->Record()->charInfoId);
        return ids;
    }
    // A missing menu and a menu with no showing panel both give "-", so a comparison fails with a
    // readable name instead of a null dereference.
    static std::string Showing() {
        auto* menu = Zestrun::UIMainScene::Instance();
        return menu && menu->m_ShowingPanel ? menu->m_ShowingPanel->gameObject()->GetName() : "-";
    }
};

// The exact id list checks both which records are filtered out and the order of the rest. The
// table then takes one character for each look: selected, owned, priced in coins and priced in
// gold coins.
TEST_F(MenuPanelsTest, TheCharacterCellsShowTheThreeColumnsAndHideRecordsBelow10006) {
    ASSERT_NE(LoadMenu(), nullptr);
    // The selection is written before the panel is shown, because the cells take their looks from
    // the player record when they are set up.
    Player().CharInfoId = 10006;
    Show("CharListPanel");
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{10006, 10007, 10008, 10009, 10010})) << "10001 and 3 never show";
    EXPECT_EQ(Text("/Canvas/Menu/TopBar/TitleBg/Title"), Txt(TextResGroupEnum::PanelTitle, 4));

    // The states array follows m_StateBtn: index 0 is on for a locked character, 1 for the
    // selected one, 2 for one owned but not selected, and 3 is off in each row. The caption is a
    // price for locked characters and a table text for the others.
    struct Case {
        int32_t id;
        const char* what;
        bool coin, gold, button, selected, grey, light;
        std::string caption;
        bool states[4];
    } cases[] = {
        {10006, "owned and selected", false, false, false, true, false, true, Txt(TextResGroupEnum::Text, 10), {false, true, false, false}},
        {10009, "owned (free)", false, false, true, false, false, false, Txt(TextResGroupEnum::Text, 11), {false, false, true, false}},
        {10007, "locked, coins", true, false, true, false, true, false, "500", {true, false, false, false}},
        {10008, "locked, gold coins", false, true, true, false, true, false, "30", {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UICharListSlot* cell = Cell(c.id);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_CoinIcon->activeSelf(), c.coin);
        EXPECT_EQ(cell->m_GoldCoinIcon->activeSelf(), c.gold);
        EXPECT_EQ(cell->m_ButtonText->text(), c.caption);
        EXPECT_EQ(cell->m_ButtonImage->gameObject()->activeSelf(), c.button);
        EXPECT_EQ(cell->m_SelectedText->activeSelf(), c.selected);
        // Only identity with the cell's own grey material is tested. For a row that is not grey, a
        // different material passes, whichever it is.
        EXPECT_EQ(cell->m_BgColor->material() == cell->m_GrayMat.Get(), c.grey);
        EXPECT_EQ(cell->m_HeadIcon->material() == cell->m_GrayMat.Get(), c.grey);
        EXPECT_EQ(cell->m_HeadIcon->sprite(), cell->Record()->CardImage.Get());
        EXPECT_EQ(cell->m_SelectLight->activeSelf(), c.light);
        EXPECT_EQ(cell->m_NormalBg->activeSelf(), !c.light);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(cell->m_StateBtn[i]->activeSelf(), c.states[i]) << "state " << i;
        // Stars 0 and 4 are read next, so a shorter list has to stop the test here. The first star
        // uses sprite 1 and the last sprite 0.
        ASSERT_EQ(cell->m_NormalStarList.size(), 5u);
        EXPECT_EQ(cell->m_NormalStarList[0]->sprite(), cell->m_StarSpriteIcon[1].Get());
        EXPECT_EQ(cell->m_NormalStarList[4]->sprite(), cell->m_StarSpriteIcon[0].Get());
        EXPECT_EQ(cell->m_ShardCount->text(), "1/1");
        EXPECT_FALSE(cell->m_RedPoint->activeSelf());
        EXPECT_FALSE(cell->m_LockIcon->activeSelf());
        EXPECT_FALSE(cell->m_DetailInfoBg->activeSelf());
    }
}

// The rows run in order on one player record. Cash and gold coins are set anew for each row, but
// the selection and the unlocks carry over: 10008 is bought in the third row and can be selected
// for nothing in the fourth. Reordering rows changes their expected results.
TEST_F(MenuPanelsTest, EachPressOutcomeOfTheCharacterCells) {
    ASSERT_NE(LoadMenu(), nullptr);
    Player().CharInfoId = 10006;
    Show("CharListPanel");
    int updates = 0;
    // Counts the record's update reports, which tells a purchase from a selection: buying 10008
    // raises one, while selecting it afterwards raises none.
    Player().infoUpdated.Add(engine::Delegate<void()>([&] { ++updates; }));
    // Robot 10009 ends with unlocked false although it was selected: a free robot is usable
    // without an entry in the stored list.
    struct Case {
        const char* what;
        int32_t id, cash, gold;
        int32_t wantCash, wantGold, wantChar;
        bool unlocked;  // the id is in the stored list after the press
        int wantUpdates;
        const char* showing;
    } cases[] = {
        {"selected: nothing", 10006, 5, 5, 5, 5, 10006, false, 0, "CharListPanel"},
        {"gold coins short: nothing", 10008, 0, 29, 0, 29, 10006, false, 0, "CharListPanel"},
        {"bought with exact gold coins, not selected", 10008, 0, 30, 0, 0, 10006, true, 1, "CharListPanel"},
        {"owned after the purchase: selected", 10008, 0, 0, 0, 0, 10008, true, 0, "CharListPanel"},
        {"free robot: selected at the first press", 10009, 0, 0, 0, 0, 10009, false, 0, "CharListPanel"},
        {"coins short: the shop", 10007, 499, 0, 499, 0, 10009, false, 0, "ShopPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player().Cash = c.cash;
        Player().Goldcoin = c.gold;
        // Cleared after the two balances are written, so only reports raised by the press itself
        // are counted.
        updates = 0;
        // The selected robot's button is hidden: its press is made directly.
        if (Active(kCells + "Char " + std::to_string(c.id) + "/Button"))
            Click(kCells + "Char " + std::to_string(c.id) + "/Button");
        else
            Cell(c.id)->OnBtnPress();
        // A press may start a change of panel, as the row with 499 coins does, so the fade has to
        // finish before the showing panel is read.
        Settle();
        EXPECT_EQ(Player().Cash, c.wantCash);
        EXPECT_EQ(Player().Goldcoin, c.wantGold);
        EXPECT_EQ(Player().CharInfoId, c.wantChar);
        EXPECT_EQ(Settings().IsUnlockChar(c.id), c.unlocked);
        EXPECT_EQ(updates, c.wantUpdates);
        EXPECT_EQ(Showing(), c.showing);
        // The last row leaves the list for the shop, so the selected mark is checked only while
        // the list is showing. The cell is looked up again by the id expected after the press.
        if (Showing() == "CharListPanel") {
            const bool selected = Cell(c.wantChar)->m_SelectedText->activeSelf();
            EXPECT_TRUE(selected) << "every cell set up again";
        }
    }
    // The unlock was stored at once; the coins wait for the record's end.
    EXPECT_EQ(engine::Preferences::GetString("UNLOCK_CHAR_LIST_KEY"), "10008;");

    // Coins exact for 10007: Cash 0.
    Show("CharListPanel");
    // The price of 10007 is 500, so this is the smallest balance that can buy it. The table's last
    // row covers the other side of the boundary with 499.
    Player().Cash = 500;
    Click(kCells + "Char 10007/Button");
    EXPECT_EQ(Player().Cash, 0);
    // New ids are appended in the order of purchase, not sorted, so 10008 stays ahead of 10007.
    EXPECT_EQ(engine::Preferences::GetString("UNLOCK_CHAR_LIST_KEY"), "10008;10007;");
}

// The detail box: the gun line from the gun table, one line per skill icon;
// a cell whose skill texts are fewer than its icons, or a skill value past
// the sprites or the Skill texts, hides and empties that line.
TEST_F(MenuPanelsTest, TheDetailBoxHidesGunAndSkillLinesItCannotShow) {
    // The first part uses the record as authored, and pressing Info twice opens and closes the
    // box. The table then gives the same cell edited records and shortened lists, to reach the
    // limits the authored data does not.
    ASSERT_NE(LoadMenu(), nullptr);
    Show("CharListPanel");
    UICharListSlot* cell = Cell(10007);
    ASSERT_NE(cell, nullptr);
    Click(kCells + "Char 10007/Info");
    EXPECT_TRUE(cell->m_ShowSkillInfo);
    EXPECT_TRUE(cell->m_DetailInfoBg->activeSelf());
    // The gun line takes two steps: the character's m_InitBulletInfoId finds the gun record, and
    // that record's m_DisplayNameId is the index into the Bullet texts.
    const auto gun = Zestrun::StaticResManager::GetInfoByID<Zestrun::BulletInfo>(cell->Record()->m_InitBulletInfoId);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(cell->m_Weapon_Desc->text(), Txt(TextResGroupEnum::Bullet, gun->m_DisplayNameId));
    // A skill's numeric value is the index into both the Skill texts and the icon sprites: the
    // first skill reads text 7, and the second reads sprite 11.
    EXPECT_EQ(cell->m_Skill_Desc[0]->text(), Txt(TextResGroupEnum::Skill, 7)) << "UAE_BULLET_SIDE";
    EXPECT_EQ(cell->m_Skill_Icon[1]->sprite(), cell->m_SkillIconSprites[11].Get()) << "UAE_SPIKING";
    Click(kCells + "Char 10007/Info");
    EXPECT_FALSE(cell->m_DetailInfoBg->activeSelf());

    using Zestrun::UnitAttribEnum;
    // Each row breaks one link and leaves the others whole. With 12 sprites the valid indexes are
    // 0 to 11, so UAE_MAGNET finds none. The value 20 is given 30 sprites, so only the missing
    // Skill text can hide its line.
    struct Case {
        const char* what;
        int32_t gunId;
        std::vector<UnitAttribEnum> skills;
        size_t icons, texts, sprites;
        bool gunShown;
        std::vector<bool> shown;  // per icon
    } cases[] = {
        {"no gun record, one skill for two icons", 99999, {UnitAttribEnum::UAE_HP_MAX}, 2, 2, 13, false, {true, false}},
        {"fewer skill texts than icons", 20001, {UnitAttribEnum::UAE_HP_MAX, UnitAttribEnum::UAE_MAGNET}, 2, 1, 13, true, {true, false}},
        {"a value past the sprites", 20001, {UnitAttribEnum::UAE_MAGNET, UnitAttribEnum::UAE_HP_MAX}, 2, 2, 12, true, {false, true}},
        {"a value past the Skill texts", 20001, {static_cast<UnitAttribEnum>(20), UnitAttribEnum::UAE_HP_MAX}, 2, 2, 30, true, {false, true}},
        {"a negative value", 20001, {static_cast<UnitAttribEnum>(-1)}, 1, 1, 13, true, {false}},
    };
    // The authored lists are copied first, because each row overwrites the cell's own lists and
    // has to cut them from the full originals.
    const auto sprites = cell->m_SkillIconSprites;
    const auto icons = cell->m_Skill_Icon;
    const auto texts = cell->m_Skill_Desc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edits go into a copy, so the record the cell was bound to stays as it is. From the
        // second row on the copy is of the previous row's record, which does no harm because both
        // changed fields are written each time.
        auto record = std::make_shared<Zestrun::CharInfo>(*cell->Record());
        record->m_InitBulletInfoId = c.gunId;
        record->m_InitSkillAttribs = c.skills;
        cell->m_Skill_Icon.assign(icons.begin(), icons.begin() + c.icons);
        cell->m_Skill_Desc.assign(texts.begin(), texts.begin() + c.texts);
        cell->m_Skill_Desc.shrink_to_fit();  // a read past the texts is a read past the allocation
        cell->m_SkillIconSprites.clear();
        // The modulo repeats the authored sprites when a row asks for more than there are, so the
        // row of 30 needs no additional assets.
        for (size_t i = 0; i < c.sprites; ++i) cell->m_SkillIconSprites.push_back(sprites[i % sprites.size()]);
        // Each text starts as "old", so an empty text afterwards proves that the line was cleared
        // and not merely never filled.
        for (const auto& t : texts) t->SetText("old");
        cell->SetupSlot(std::shared_ptr<const Zestrun::CharInfo>(record));
        cell->ShowCharDetail();
        EXPECT_EQ(cell->m_Weapon_Icon->gameObject()->activeSelf(), c.gunShown);
        EXPECT_EQ(cell->m_Weapon_Desc->text().empty(), !c.gunShown);
        for (size_t i = 0; i < c.icons; ++i) {
            EXPECT_EQ(cell->m_Skill_Icon[i]->gameObject()->activeSelf(), c.shown[i]) << "icon " << i;
            // Where a row has more icons than texts, the icon without a text is checked by its
            // visibility alone, since there is no text entry to read.
            if (i < c.texts) EXPECT_EQ(cell->m_Skill_Desc[i]->text().empty(), !c.shown[i]) << "text " << i;
        }
    }
}

// Each offer is tried with one gold coin too few and then one too many. Offer 0 costs 60: with 59
// nothing changes, and with 61 one gold coin is left and Cash goes from 5 to 2005.
TEST_F(MenuPanelsTest, TheSixExchangeOffersAndTheirFailures) {
    ASSERT_NE(LoadMenu(), nullptr);
    Show("ShopPanel");
    EXPECT_EQ(Text("/Canvas/Menu/TopBar/TitleBg/Title"), Txt(TextResGroupEnum::PanelTitle, 0));
    EXPECT_EQ(engine::UIDriver::Read("/Canvas/Menu/ShopPanel/CoinToggle").on, std::optional<bool>(true));
    // The two arrays run in parallel with the offers: offer i costs prices[i] gold coins and gives
    // coins[i] coins.
    const int32_t prices[] = {60, 100, 250, 350, 750, 1000};
    const int32_t coins[] = {2000, 10000, 25000, 365000, 750000, 1000000};
    int updates = 0;
    Player().infoUpdated.Add(engine::Delegate<void()>([&] { ++updates; }));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("offer " + std::to_string(i));
        const std::string offer = kOffers + "Offer " + std::to_string(i);
        auto* cell = engine::UIDriver::Find(offer)->GetComponent<Zestrun::UIShopSlot>();
        EXPECT_EQ(Text(offer + "/Buy/Label"), std::to_string(prices[i]));
        EXPECT_TRUE(Active(offer + "/Buy/Crystal"));
        EXPECT_EQ(cell->m_ItemIconImg->sprite(), cell->m_CoinSpriteList[i].Get());
        EXPECT_EQ(cell->m_BuyBtn->sprite(), cell->m_GreenBtnSprite.Get());
        Player().Cash = 5;
        Player().Goldcoin = prices[i] - 1;
        updates = 0;
        Click(offer + "/Buy");
        EXPECT_EQ(Player().Goldcoin, prices[i] - 1) << "short: nothing";
        EXPECT_EQ(updates, 0);
        // Starting one above the price leaves a remainder of 1, which shows that the price was
        // subtracted and the balance not simply set to zero.
        Player().Goldcoin = prices[i] + 1;
        Click(offer + "/Buy");
        EXPECT_EQ(Player().Goldcoin, 1);
        EXPECT_EQ(Player().Cash, 5 + coins[i]);
        EXPECT_EQ(updates, 1);
    }

    // A cell past the result table takes the gold coins and gives none;
    // coins never wrap past the greatest count.
    auto* cell = engine::UIDriver::Find(kOffers + "Offer 3")->GetComponent<Zestrun::UIShopSlot>();
    Player().Cash = 0;
    Player().Goldcoin = 350;
    // Three entries leave indexes 0 to 2, so offer 3 is the first index past the end.
    cell->m_CoinResult.resize(3);
    cell->OnBuyBtnPress();
    EXPECT_EQ(Player().Goldcoin, 0);
    EXPECT_EQ(Player().Cash, 0);
    // Index 3 is filled again with its usual 365000, so the next press tests the addition and not
    // the missing entry.
    cell->m_CoinResult = {0, 0, 0, 365000};
    // Only 10 below the greatest 32-bit count, so adding 365000 would overflow a signed integer.
    // The expected result is the maximum itself.
    Player().Cash = std::numeric_limits<int32_t>::max() - 10;
    Player().Goldcoin = 350;
    cell->OnBuyBtnPress();
    EXPECT_EQ(Player().Cash, std::numeric_limits<int32_t>::max());
}

TEST_F(MenuPanelsTest, SettingsLooksStepsAndStores) {
    // Stored before the menu loads, so that the slider and the mixer both start from it. Only the
    // slider limits it to 1.0, while the mixer and the preference file keep 1.5.
    engine::Preferences::SetFloat("SFX_LEVEL", 1.5f);  // out of range, as a hand-edited file may hold
    ASSERT_NE(LoadMenu(), nullptr);
    Show("SettingPanel");
    EXPECT_EQ(Text("/Canvas/Menu/TopBar/TitleBg/Title"), Txt(TextResGroupEnum::PanelTitle, 3));
    EXPECT_EQ(Text(kSetting + "Version"), Txt(TextResGroupEnum::Text, 8) + Zestrun::GameConfig::DisplayVersionNumber());
    auto* sound = engine::UIDriver::Find(kSetting + "SoundSlider")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(sound->value(), 1.0f) << "shown clamped";
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("SFX_LEVEL"), 1.5f) << "stored as read";
    Zestrun::AudioMixerGroupManager* mixer = Zestrun::AudioMixerGroupManager::I();
    ASSERT_NE(mixer, nullptr);
    EXPECT_FLOAT_EQ(mixer->SFXVolume(), 1.5f);

    // Looks: which of the on/off objects show for each stored mode.
    struct Look {
        const char* button;
        const char* method;
        int mode;
        int stored;  // the mode stored after the press
        std::vector<std::pair<const char*, bool>> on;  // "<choice>/On" shown
    } looks[] = {
        {"JoystickB", "SwitchJoyStickMode", 1, 1, {{"JoystickA", false}, {"JoystickB", true}}},
        {"JoystickA", "SwitchJoyStickMode", 0, 0, {{"JoystickA", true}, {"JoystickB", false}}},
        {"AimB", "SwitchAimMode", 1, 1, {{"AimA", false}, {"AimB", true}}},
        {"AimA", "SwitchAimMode", 0, 0, {{"AimA", true}, {"AimB", false}}},
        {"OutlineOn", "SwitchOutlineMode", 1, 1, {{"OutlineOn", true}, {"OutlineOff", false}}},
        {"OutlineOff", "SwitchOutlineMode", 0, 0, {{"OutlineOn", false}, {"OutlineOff", true}}},
    };
    // The looks come in pairs, one pair for each key in this order, and k / 2 picks the key: rows
    // 0 and 1 use JOYSTICK_MODE, rows 2 and 3 AUTOAIM_MODE. A new row has to keep the pairing.
    const char* keys[] = {"JOYSTICK_MODE", "AUTOAIM_MODE", "OUTLINE_MODE"};
    for (size_t k = 0; k < std::size(looks); ++k) {
        const Look& l = looks[k];
        SCOPED_TRACE(l.button);
        Click(kSetting + l.button);
        // Modes are stored as floats. Small whole numbers are exact in a float, so plain equality
        // is enough here.
        EXPECT_EQ(engine::Preferences::GetFloat(keys[k / 2]), float(l.stored));
        for (const auto& [choice, on] : l.on) {
            EXPECT_EQ(Active(kSetting + choice + "/On"), on) << choice;
            EXPECT_EQ(Active(kSetting + choice + "/Off"), !on) << choice;
        }
    }
    // Joystick 2 is refused; aim and outline store any value (2 shows aim B, outline off).
    auto* panel = engine::UIDriver::Find("/Canvas/Menu/SettingPanel")->GetComponent<Zestrun::UISettingPanel>();
    // Mode 1 is set first, so that the refused 2 has a known value to leave unchanged.
    panel->SwitchJoyStickMode(1);
    panel->SwitchJoyStickMode(2);
    EXPECT_EQ(Settings().JoystickMode->Value(), 1);
    panel->SwitchAimMode(2);
    panel->SwitchOutlineMode(2);
    EXPECT_EQ(engine::Preferences::GetFloat("AUTOAIM_MODE"), 2.0f);
    EXPECT_TRUE(Active(kSetting + "AimB/On"));
    EXPECT_TRUE(Active(kSetting + "OutlineOff/On"));
    // Writing the setting itself goes round the panel's refusal of 2. The looks still change at
    // once, so they follow the stored value and not only the button presses.
    Settings().JoystickMode->Value(2);  // a stored value outside the enum shows both off looks
    EXPECT_FALSE(Active(kSetting + "JoystickA/On"));
    EXPECT_FALSE(Active(kSetting + "JoystickB/On"));

    // Plus and minus boundaries, each stored, on the slider and in the mixer.
    struct Step {
        float from;
        bool plus;
        float to;
    } steps[] = {{0.95f, true, 1.0f}, {0.9f, true, 1.0f}, {0.5f, true, 0.6f}, {1.0f, true, 1.0f},
                 {0.05f, false, 0.0f}, {0.1f, false, 0.0f}, {0.5f, false, 0.4f}, {0.0f, false, 0.0f}};
    auto* music = engine::UIDriver::Find(kSetting + "MusicSlider")->GetComponent<engine::Slider>();
    // Each press moves the level by 0.1 and keeps it within 0 and 1: 0.95 plus a step would be
    // 1.05 and ends at 1.0, and 0.05 minus a step ends at 0.0. The start is written directly, so
    // the rows do not depend on each other.
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.from) + (s.plus ? " plus" : " minus"));
        Settings().BGMLevel->Value(s.from);
        Click(kSetting + (s.plus ? "MusicPlus" : "MusicMinus"));
        EXPECT_NEAR(Settings().BGMLevel->Value(), s.to, 1e-5f);
        EXPECT_NEAR(engine::Preferences::GetFloat("BGM_LEVEL"), s.to, 1e-5f);
        EXPECT_NEAR(music->value(), s.to, 1e-5f);
        EXPECT_NEAR(mixer->BGMVolume(), s.to, 1e-5f);
    }
    // Ten steps from zero add up the rounding error of 0.1, which has no exact binary form, so the
    // tolerance is wider than for a single step.
    Settings().SFXLevel->Value(0.0f);
    for (int i = 0; i < 10; ++i) Click(kSetting + "SoundPlus");
    EXPECT_NEAR(Settings().SFXLevel->Value(), 1.0f, 1e-4f);
    // A slider drag stores the level and applies it at once.
    sound->SetValue(0.25f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("SFX_LEVEL"), 0.25f);
    EXPECT_FLOAT_EQ(mixer->SFXVolume(), 0.25f);
}

TEST_F(MenuPanelsTest, TheFriendPanelSwitchesTabsOverAnEmptyListAndKeepsItsTab) {
    ASSERT_NE(LoadMenu(), nullptr);
    Player().Nickname = "Rin";
    // The tab is a static member that outlives the panel and the fixture, so it is set here
    // instead of relying on what ran before.
    Zestrun::UIFriendPanel::m_PanelType = Zestrun::UIFriendPanel::PanelType::Search;
    Show("FriendPanel");
    const std::string panel = "/Canvas/Menu/FriendPanel/";
    EXPECT_EQ(Text("/Canvas/Menu/TopBar/TitleBg/Title"), Txt(TextResGroupEnum::PanelTitle, 1));
    EXPECT_TRUE(Active(panel + "Search"));
    EXPECT_FALSE(Active(panel + "FriendList"));
    EXPECT_EQ(Text(panel + "Search/Name"), "Rin");
    Click(panel + "FansToggle");
    EXPECT_EQ(Zestrun::UIFriendPanel::m_PanelType, Zestrun::UIFriendPanel::PanelType::Fans);
    EXPECT_FALSE(Active(panel + "Search"));
    EXPECT_TRUE(Active(panel + "FriendList"));
    auto* list = engine::UIDriver::Find(panel + "FriendList/List")->GetComponent<Zestrun::LoopVerticalScrollRect>();
    EXPECT_TRUE(list->cells().empty());
    EXPECT_TRUE(list->m_DataList.empty());

    // Hidden and shown again: still the fans tab, its toggle on.
    Show("IndexPanel");
    Show("FriendPanel");
    // The toggle has to agree with the remembered tab: checking the list alone would miss a toggle
    // row that had gone back to Search.
    EXPECT_EQ(engine::UIDriver::Read(panel + "FansToggle").on, std::optional<bool>(true));
    EXPECT_TRUE(Active(panel + "FriendList"));
    Click(panel + "SearchToggle");
    EXPECT_TRUE(Active(panel + "Search"));
}

}  // namespace
}  // namespace arena_menu_test
