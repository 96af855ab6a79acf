/*
 * Turns a resource record into the visible parts of an inventory slot. SetItemInfo hides the
 * parts, remembers the record, then picks a branch by its type string: characters and helpers,
 * simple currencies, event tokens, or inventory items. Each branch switches on just the icons and
 * labels it needs, and a type that matches none leaves the slot blank. The remembered record later
 * serves OnIconBtnPress.
 */
#include "ui/widgets/UIInvItemSlot.h"

#include <string>

#include "foundation/text/TextResLang.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventDataAgent.h"

BD_REGISTER_TYPE(UIInvItemSlot)

void UIInvItemSlot::Reflect(engine::TypeBuilder<UIInvItemSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_CharShardIcon", &UIInvItemSlot::m_CharShardIcon)
        .Field("m_CashIcon", &UIInvItemSlot::m_CashIcon)
        .Field("m_CrystalIcon", &UIInvItemSlot::m_CrystalIcon)
        .Field("m_ExpIcon", &UIInvItemSlot::m_ExpIcon)
        .Field("m_ShardIcon", &UIInvItemSlot::m_ShardIcon)
        .Field("m_ItemIcon", &UIInvItemSlot::m_ItemIcon)
        .Field("m_ItemQty", &UIInvItemSlot::m_ItemQty)
        .Field("m_ItemName", &UIInvItemSlot::m_ItemName)
        .Method("OnIconBtnPress", &UIInvItemSlot::OnIconBtnPress);
}

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

template <class C>
void Show(const engine::Ref<C>& c, bool on) {
    // Toggles the component's whole game object, not just the component; an unset reference is
    // skipped.
    if (C* p = c.Get()) p->gameObject()->SetActive(on);
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) { Show(go.Get(), on); }

void SetText(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) {
        // Also activates the label, because Reset has hidden it and text alone would not bring it
        // back.
        t->SetText(text);
        t->gameObject()->SetActive(true);
    }
}

std::string Attribute(int32_t index) { return TextResLang::get(TextResGroupEnum::Attribute, index); }

}  // namespace

// Hides parts without clearing their textures or texts, and leaves m_Data alone.
void UIInvItemSlot::Reset() {
    Show(m_CharShardIcon, false);
    Show(m_CashIcon, false);
    Show(m_CrystalIcon, false);
    Show(m_ExpIcon, false);
    Show(m_ShardIcon, false);
    Show(m_ItemIcon, false);
    Show(m_ItemQty, false);
    Show(m_ItemName, false);
}

void UIInvItemSlot::SetItemInfo(const std::shared_ptr<ResourceData>& resourceData, bool displayQty) {
    Reset();
    if (!resourceData) return;
    m_Data = resourceData;
    const ResourceData& r = *resourceData;
    // Built once for the branches below, for example "x50" for a Qty of 50. Characters and helpers
    // do not show it.
    const std::string qty = "x" + std::to_string(r.Qty);
    if (r.IsType("char") || r.IsType("helper")) {
        Show(m_CharShardIcon, true);
        // "helper" names a character id too, so the face is looked up the same way.
        ResourceData asChar = r;
        asChar.ResourceType = std::string("char");
        if (CharInfo* info = asChar.GetCharInfo()) {
            if (UIFaceIcon* face = m_CharShardIcon.Get()) face->SetCharInfo(info);
            SetText(m_ItemName, info->DisplayName());
        }
        return;
    }
    struct Symbol {
        const char* type;
        engine::Ref<engine::GameObject> UIInvItemSlot::*icon;
        int32_t nameIndex;
    };
    // Pointers to members let one static table serve every slot instance: each row ties a type
    // string to its icon field and the index of its name text.
    static const Symbol kSymbols[] = {{"exp", &UIInvItemSlot::m_ExpIcon, 4},
                                      {"cash", &UIInvItemSlot::m_CashIcon, 2},
                                      {"goldcoin", &UIInvItemSlot::m_CrystalIcon, 3}};
    for (const Symbol& s : kSymbols) {
        if (!r.IsType(s.type)) continue;
        Show(this->*s.icon, true);
        // Currencies put name and quantity together in the name label and leave m_ItemQty hidden,
        // so 50 cash reads as attribute text 2 followed by "x50". Without displayQty only the
        // symbol shows.
        if (displayQty) SetText(m_ItemName, Attribute(s.nameIndex) + qty);
        return;
    }
    if (r.IsType("token")) {
        // With no event running, the slot's whole object is switched off instead of showing an
        // empty frame.
        if (!TokenEventDataAgent::IsEventRunning()) {
            gameObject()->SetActive(false);
            return;
        }
        // The token picture comes with the running event's server record.
        Show(m_ItemIcon, true);
        if (engine::RawImage* icon = m_ItemIcon.Get()) {
            const ConnectionManager* connection = ConnectionManager::Registered();
            icon->SetTexture(connection->TokenEventDetail->TokenImage.Get());
            // Must follow SetTexture, since the native size is taken from the assigned texture.
            icon->SetNativeSize();
        }
        if (displayQty) SetText(m_ItemQty, qty);
        SetText(m_ItemName, Attribute(13));
        return;
    }
    if (r.IsType("item")) {
        InvItemInfo* item = r.GetItemInfo();
        // An item id that finds no definition leaves all parts hidden.
        if (!item) return;
        // A character shard borrows the face widget but puts the item's own picture straight into
        // its image, with the shard overlay switched on as well. Other items use the plain item
        // image.
        if (item->itemClass == InvItemClass::CHAR_SHARD) {
            Show(m_CharShardIcon, true);
            if (UIFaceIcon* face = m_CharShardIcon.Get())
                if (engine::RawImage* img = face->m_FaceIcon.Get()) img->SetTexture(item->iconTexture());
            Show(m_ShardIcon, true);
        } else if (engine::RawImage* icon = m_ItemIcon.Get()) {
            icon->SetTexture(item->iconTexture());
            icon->gameObject()->SetActive(true);
        }
        if (displayQty) SetText(m_ItemQty, qty);
        SetText(m_ItemName, item->DisplayName());
    }
}

void UIInvItemSlot::OnIconBtnPress() {
    // The order matters: m_Data is tested before it is read, and the delegate before it is called.
    // Helpers do not trigger it, because SetItemInfo changes the type to "char" only on a local
    // copy and m_Data still says "helper".
    if (m_Data && m_IconBtnFunc && m_Data->IsType("char")) m_IconBtnFunc(m_Data->ItemOrCharInfoId);
}
