/*
 * Shows the arena robots in a scrolling list and lets the player select or buy them. The panel
 * filters the records and passes them to the scroll list, which sets up a UICharListSlot for each
 * shown one. A slot draws itself from its record, the unlock list and the player record, keeping
 * no copy of what is owned or selected. A press therefore changes the shared state first and then
 * calls OnRefreshScrollList, so that the other cells redraw too.
 */
#include "arena/menus/panels/UICharListPanel.h"

#include "arena/data/BulletInfo.h"
#include "arena/data/StaticResManager.h"
#include "arena/menus/MenuPanelParts.h"
#include "arena/ui/UIMainScene.h"
#include "engine/core/app/Log.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "profile/settings/ZestrunGameConfigManager.h"

BD_REGISTER_TYPE(Zestrun::UICharListPanel)
BD_REGISTER_TYPE(Zestrun::UICharListSlot)

namespace Zestrun {

namespace {

constexpr int32_t kSelectedText = 10;  // group Text: caption of the selected robot
constexpr int32_t kSelectText = 11;    // group Text: caption of an owned robot

// A text missing from the tables gives an empty caption.
std::string Text(TextResGroupEnum group, int32_t index) { return TextResLang::get(group, index).value_or(""); }

}  // namespace

void UICharListPanel::Reflect(engine::TypeBuilder<UICharListPanel>& type) {
    type.Base<UIFadePanel>().Field("m_ScrollRect", &UICharListPanel::m_ScrollRect);
}

// Works on its own vector, so erasing leaves the character table whole. Null entries and ids below
// kFirstListedId go; a record with exactly that id stays.
std::vector<std::shared_ptr<const CharInfo>> UICharListPanel::ListedRecords() {
    std::vector<std::shared_ptr<const CharInfo>> list = StaticResManager::GetInfoList2<CharInfo>();
    std::erase_if(list, [](const std::shared_ptr<const CharInfo>& info) {
        return !info || info->charInfoId < kFirstListedId;
    });
    return list;
}

void UICharListPanel::SetupPanel() {
    LoopVerticalScrollRect* list = m_ScrollRect.Get();
    if (!list) return;
    // Both callbacks are in place before SetupScrollRect gets the records, so cells set up from
    // there already have them. This one lets a press in one cell redraw the whole list.
    list->OnSetupItemStart = LoopScrollRect::SlotAction([list](UIScrollItemSlotBase* cell) {
        cell->OnRefreshScrollList = engine::Delegate<void()>(list, &LoopScrollRect::RefreshCells);
    });
    // Each cell is named after its robot, so that a walk can press a given one.
    list->OnSetupItemFinish = LoopScrollRect::SlotAction([](UIScrollItemSlotBase* cell) {
        // A cell of another type, or one without a record, keeps its name.
        const auto* slot = dynamic_cast<UICharListSlot*>(cell);
        if (slot && slot->Record()) cell->gameObject()->SetName("Char " + std::to_string(slot->Record()->charInfoId));
    });
    list->SetupScrollRect(ListedRecords(), {}, false, true);
}

// The list is built here and not when the panel is enabled, so each finished fade-in sets it up
// afresh from the table.
void UICharListPanel::FadeInFinish() {
    SetupPanel();
    ShowPanelTitle(kCharListTitle);
}

void UICharListSlot::Reflect(engine::TypeBuilder<UICharListSlot>& type) {
    type.Base<UIScrollItemSlotBase>()
        .Field("m_BgColor", &UICharListSlot::m_BgColor)
        .Field("m_ButtonImage", &UICharListSlot::m_ButtonImage)
        .Field("m_ButtonText", &UICharListSlot::m_ButtonText)
        .Field("m_HeadIcon", &UICharListSlot::m_HeadIcon)
        .Field("m_NameText", &UICharListSlot::m_NameText)
        .Field("m_CoinIcon", &UICharListSlot::m_CoinIcon)
        .Field("m_GoldCoinIcon", &UICharListSlot::m_GoldCoinIcon)
        .Field("m_SelectedText", &UICharListSlot::m_SelectedText)
        .Field("m_DetailInfoBg", &UICharListSlot::m_DetailInfoBg)
        .Field("m_Weapon_Icon", &UICharListSlot::m_Weapon_Icon)
        .Field("m_Weapon_Desc", &UICharListSlot::m_Weapon_Desc)
        .Field("m_Skill_Icon", &UICharListSlot::m_Skill_Icon)
        .Field("m_Skill_Desc", &UICharListSlot::m_Skill_Desc)
        .Field("m_SkillIconSprites", &UICharListSlot::m_SkillIconSprites)
        .Field("m_LockIcon", &UICharListSlot::m_LockIcon)
        .Field("m_RedPoint", &UICharListSlot::m_RedPoint)
        .Field("m_ShardCount", &UICharListSlot::m_ShardCount)
        .Field("m_ShardBar", &UICharListSlot::m_ShardBar)
        .Field("m_StateBtn", &UICharListSlot::m_StateBtn)
        .Field("m_NormalStarList", &UICharListSlot::m_NormalStarList)
        .Field("m_StarSpriteIcon", &UICharListSlot::m_StarSpriteIcon)
        .Field("m_SelectLight", &UICharListSlot::m_SelectLight)
        .Field("m_NormalBg", &UICharListSlot::m_NormalBg)
        .Field("m_GrayMat", &UICharListSlot::m_GrayMat)
        .Method("OnBtnPress", &UICharListSlot::OnBtnPress)
        .Method("OnInfoBtnPress", &UICharListSlot::OnInfoBtnPress);
}

const CharInfo* UICharListSlot::Record() const { return m_Info.get(); }

// A robot priced below 1 is owned without any unlock entry. For the others the settings decide,
// and without the settings manager they count as locked.
bool UICharListSlot::IsOwned() const {
    if (!m_Info) return false;
    if (m_Info->unlockCost < 1) return true;
    GameConfigManager* settings = GameConfigManager::I();
    return settings && settings->IsUnlockChar(m_Info->charInfoId);
}

// Compares ids only and says nothing about ownership; SetupSlot adds that check itself.
bool UICharListSlot::IsSelected() const {
    const NetPlayerInfo* player = ArenaPlayer();
    return m_Info && player && player->CharInfoId == m_Info->charInfoId;
}

void UICharListSlot::SetupSlot(std::any slotData) {
    // The base takes over the data, so the code below reads m_SlotData; slotData has been moved
    // from.
    UIScrollItemSlotBase::SetupSlot(std::move(slotData));
    // Dropped first, so a cell given no data or data of another type does not go on acting for its
    // former robot.
    m_Info.reset();
    if (!m_SlotData.has_value()) return;
    // The pointer form gives null on a mismatch instead of throwing. The stored type must match
    // exactly: a shared_ptr to a non-const CharInfo would not be found.
    if (const auto* info = std::any_cast<std::shared_ptr<const CharInfo>>(&m_SlotData)) m_Info = *info;
    if (!m_Info) {
        engine::Log::Error("UICharListSlot: the cell's record is not a character at " + gameObject()->GetName());
        gameObject()->SetActive(false);
        return;
    }
    if (engine::UIText* name = m_NameText.Get()) name->SetText(Text(TextResGroupEnum::Char, m_Info->nameId));
    if (engine::Image* head = m_HeadIcon.Get(); head && m_Info->CardImage) head->SetSprite(m_Info->CardImage.Get());
    // A redraw closes the detail view, so a cell that gets another robot can't show the former
    // one's skills.
    HideCharDetail();

    // These two flags decide the rest of the look. A locked robot at 300 cash shows the coin icon,
    // the caption "300" and the gray material; once bought it shows the select caption without
    // either icon.
    const bool owned = IsOwned();
    const bool selected = owned && IsSelected();
    ShowObject(m_CoinIcon, !owned && !m_Info->unlockCostType_GoldCoin);
    ShowObject(m_GoldCoinIcon, !owned && m_Info->unlockCostType_GoldCoin);
    if (engine::UIText* caption = m_ButtonText.Get())
        caption->SetText(selected ? Text(TextResGroupEnum::Text, kSelectedText)
                         : owned  ? Text(TextResGroupEnum::Text, kSelectText)
                                  : std::to_string(m_Info->unlockCost));
    if (engine::Image* button = m_ButtonImage.Get()) button->gameObject()->SetActive(!selected);
    ShowObject(m_SelectedText, selected);
    // Set in both cases, because a cell that showed a locked robot must lose the gray material
    // when it gets an owned one.
    engine::Material* look = owned ? nullptr : m_GrayMat.Get();
    if (engine::Image* bg = m_BgColor.Get()) bg->SetMaterial(look);
    if (engine::Image* head = m_HeadIcon.Get()) head->SetMaterial(look);
    ShowObject(m_SelectLight, selected);
    ShowObject(m_NormalBg, !selected);
    // Exactly one of the first three is true: locked, selected, or owned but not selected. The
    // fourth object and those past it stay hidden.
    const bool states[] = {!owned, selected, owned && !selected, false};
    for (size_t i = 0; i < m_StateBtn.size(); ++i) ShowObject(m_StateBtn[i], i < std::size(states) && states[i]);

    for (size_t i = 0; i < m_NormalStarList.size(); ++i) {
        engine::Image* star = m_NormalStarList[i].Get();
        if (!star) continue;
        const bool shown = i < size_t(kStarCount);
        star->gameObject()->SetActive(shown);
        // The first star takes picture 1 and the others picture 0. With only one picture in the
        // list, the first star keeps the sprite it has.
        const size_t picture = i == 0 ? 1 : 0;
        if (shown && picture < m_StarSpriteIcon.size()) star->SetSprite(m_StarSpriteIcon[picture].Get());
    }
    // The bar is filled without notifying, so that drawing the cell does not set off its value
    // listeners.
    if (engine::Slider* bar = m_ShardBar.Get()) bar->SetValueWithoutNotify(bar->maxValue());
    if (engine::UIText* shards = m_ShardCount.Get()) shards->SetText("1/1");
    ShowObject(m_RedPoint, false);
    ShowObject(m_LockIcon, false);
}

// Selects an owned robot or buys a locked one. Buying does not select, so a new robot needs a
// second press.
void UICharListSlot::OnBtnPress() {
    NetPlayerInfo* player = ArenaPlayer();
    if (!m_Info || !player || IsSelected()) return;
    if (IsOwned()) {
        player->CharInfoId = m_Info->charInfoId;
    } else {
        const bool gold = m_Info->unlockCostType_GoldCoin;
        // A reference to the balance in the player record, so the subtraction below is the
        // payment: 500 held at a price of 300 leaves 200.
        int32_t& held = gold ? player->Goldcoin : player->Cash;
        if (held < m_Info->unlockCost) {
            // Only a lack of cash opens the shop; a lack of gold coins leaves the press without
            // effect.
            if (!gold)
                if (UIMainScene* scene = UIMainScene::Instance()) scene->ShowPanel("ShopPanel", true);
            return;
        }
        if (GameConfigManager* settings = GameConfigManager::I()) settings->SaveUnlockList(m_Info->charInfoId);
        held -= m_Info->unlockCost;
        // Raised after the price is taken, so listeners read the new balance. Selecting a robot
        // does not raise it.
        player->infoUpdated.Invoke();
    }
    // Kept as the last step, since the redraw may set up this very cell again. It is also what
    // takes the highlight off the robot selected before.
    if (OnRefreshScrollList) OnRefreshScrollList();
}

void UICharListSlot::OnInfoBtnPress() {
    if (m_ShowSkillInfo) HideCharDetail();
    else ShowCharDetail();
}

void UICharListSlot::HideCharDetail() {
    ShowObject(m_DetailInfoBg, false);
    m_ShowSkillInfo = false;
}

// The index must lie within m_Skill_Icon; only the text list is checked here, as it may be
// shorter.
void UICharListSlot::ShowSkill(size_t i, bool shown, engine::Sprite* icon, const std::string& text) {
    if (engine::Image* image = m_Skill_Icon[i].Get()) {
        image->gameObject()->SetActive(shown);
        if (shown) image->SetSprite(icon);
    }
    if (i >= m_Skill_Desc.size()) return;  // a cell with fewer texts than icons
    if (engine::UIText* desc = m_Skill_Desc[i].Get()) desc->SetText(shown ? text : std::string());
}

void UICharListSlot::ShowCharDetail() {
    ShowObject(m_DetailInfoBg, true);
    // Set before the record is checked, so the info button still toggles on a cell without one.
    m_ShowSkillInfo = true;
    if (!m_Info) return;

    const std::shared_ptr<const BulletInfo> gun = StaticResManager::GetInfoByID<BulletInfo>(m_Info->m_InitBulletInfoId);
    // A gun with display name id 1 is treated like a missing one: its icon is hidden and its text
    // emptied.
    const bool gunShown = gun && gun->m_DisplayNameId != 1;
    if (engine::Image* icon = m_Weapon_Icon.Get()) {
        icon->gameObject()->SetActive(gunShown);
        if (gunShown) icon->SetSprite(gun->m_BulletIcon.Get());
    }
    if (engine::UIText* desc = m_Weapon_Desc.Get())
        desc->SetText(gunShown ? Text(TextResGroupEnum::Bullet, gun->m_DisplayNameId) : std::string());

    const size_t skillTexts = size_t(TextResLang::GroupTextCount(size_t(TextResGroupEnum::Skill)));
    for (size_t i = 0; i < m_Skill_Icon.size(); ++i) {
        // Icons beyond the robot's skills are hidden; skills beyond the icons are not shown at
        // all.
        if (i >= m_Info->m_InitSkillAttribs.size()) {
            ShowSkill(i, false, nullptr, {});
            continue;
        }
        const auto s = static_cast<size_t>(static_cast<int32_t>(m_Info->m_InitSkillAttribs[i]));
        // A negative value reads as a huge index and is hidden like any value past the tables.
        const bool shown = s < m_SkillIconSprites.size() && s < skillTexts && i < m_Skill_Desc.size();
        // Sprite and text are looked up only when shown, because otherwise s may lie past the
        // tables. With three sprites, skill value 2 takes the last one and 3 is hidden.
        ShowSkill(i, shown, shown ? m_SkillIconSprites[s].Get() : nullptr,
                  shown ? Text(TextResGroupEnum::Skill, int32_t(s)) : std::string());
    }
}

}  // namespace Zestrun
