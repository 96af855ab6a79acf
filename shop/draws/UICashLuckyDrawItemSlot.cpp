/*
 * Turns one prize record into the icon and text of a disc slot, blanking the slot first and then
 * switching on just the parts that the prize's type needs.
 */
#include "shop/draws/UICashLuckyDrawItemSlot.h"

#include <string>
#include <type_traits>
#include <utility>

#include "foundation/text/TextResLang.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"

BD_REGISTER_TYPE(UICashLuckyDrawItemSlot)

void UICashLuckyDrawItemSlot::Reflect(engine::TypeBuilder<UICashLuckyDrawItemSlot>& type) {
    using S = UICashLuckyDrawItemSlot;
    type.Base<engine::Component>()
        .Field("m_CharShardIcon", &S::m_CharShardIcon)
        .Field("m_ItemIcon", &S::m_ItemIcon)
        .Field("m_CashIcon", &S::m_CashIcon)
        .Field("m_CrystalIcon", &S::m_CrystalIcon)
        .Field("m_ExpIcon", &S::m_ExpIcon)
        .Field("m_DescText", &S::m_DescText);
}

namespace {

// Takes references to game objects and to components alike: a game object is switched directly, a
// component through its owner. The constexpr test keeps the branch that does not fit T from being
// compiled. An unset reference is skipped.
template <class T>
void Show(const engine::Ref<T>& part, bool shown) {
    if (T* p = part.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) p->SetActive(shown);
        else p->gameObject()->SetActive(shown);
    }
}

}  // namespace

void UICashLuckyDrawItemSlot::Reset() {
    Show(m_CharShardIcon, false);
    Show(m_ItemIcon, false);
    Show(m_CashIcon, false);
    Show(m_CrystalIcon, false);
    Show(m_ExpIcon, false);
    Show(m_DescText, false);
}

void UICashLuckyDrawItemSlot::SetItemInfo(const std::shared_ptr<LuckyDrawItemData>& prize) {
    // The panel fills the same slots again for each row, so parts left on by the previous prize
    // must go off before the null check returns.
    Reset();
    if (!prize) return;
    const std::string qty = "x" + std::to_string(prize->Qty);
    const auto describe = [this](const std::string& text) {
        Show(m_DescText, true);
        if (engine::UIText* t = m_DescText.Get()) t->SetText(text);
    };
    // Types that differ only in their icon share this table; the first match ends the method. A
    // cash prize with Qty 50 shows the cash icon and "x50".
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> counted[] = {
        {"cash", &m_CashIcon}, {"goldcoin", &m_CrystalIcon}, {"exp", &m_ExpIcon}};
    for (const auto& [type, icon] : counted)
        if (prize->IsType(type)) {
            Show(*icon, true);
            describe(qty);
            return;
        }
    if (prize->IsType("item")) {
        InvItemInfo* item = prize->GetItemInfo();
        if (!item) return;
        if (item->itemClass == InvItemClass::CHAR_SHARD) {
            Show(m_CharShardIcon, true);
            if (UIFaceIcon* face = m_CharShardIcon.Get()) {
                // This face also serves character prizes, so it is reset before the shard's
                // picture goes in.
                face->Reset();
                if (engine::RawImage* picture = face->m_FaceIcon.Get()) picture->SetTexture(item->iconTexture());
            }
            describe(TextResLang::get(TextResGroupEnum::Attribute, 1) + qty);
        } else {
            Show(m_ItemIcon, true);
            if (engine::RawImage* icon = m_ItemIcon.Get()) icon->SetTexture(item->iconTexture());
            describe(qty);
        }
        return;
    }
    if (prize->IsType("char") || prize->IsType("helper")) {
        Show(m_CharShardIcon, true);
        // Without a character definition the description stays hidden, as Reset left it.
        if (CharInfo* info = prize->GetCharInfo()) {
            if (UIFaceIcon* face = m_CharShardIcon.Get()) face->SetCharInfo(info);
            describe(info->DisplayName());
        }
    }
}
