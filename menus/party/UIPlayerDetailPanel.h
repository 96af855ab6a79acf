#pragma once
// UIPlayerDetailPanel — the player's details: name, the party leader's
// face, the king-level experience bar, days of VIP left, the summed battle
// point of the owned characters, and lists of the owned characters, the
// battle guests and the character shards.
//
// Redrawn before the first frame, on every enabling after it, and each
// time the profile saves itself while enabled (Inventory::dirtyUpdateEvent).
// Each list reuses the active boxes already below its parent, in order,
// and copies its template for more; boxes past the current entries are
// left as they are (without a VIP level the guest boxes are destroyed).

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"

class UIFaceIcon;
class UICharDragBox;
class UIInvItemSlot;

class UIPlayerDetailPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIPlayerDetailPanel)
public:
    engine::Ref<UIFaceIcon> m_UnitFace;
    engine::Ref<engine::UIText> m_PlayerNameText;
    engine::Ref<engine::UIText> m_VIPDayLeft;
    engine::Ref<engine::UIText> m_TotalBattlePoint;
    engine::Ref<engine::Image> m_ExpBarImage;
    engine::Ref<engine::UIText> m_ExpText;
    engine::Ref<UICharDragBox> m_FaceTemplate;
    engine::Ref<UIInvItemSlot> m_ItemTemplate;
    engine::Ref<engine::GameObject> m_OwnedCharParent;
    engine::Ref<engine::GameObject> m_OwnedHelperParent;
    engine::Ref<engine::GameObject> m_OwnedItemParent;
    bool bInited = false;

    void UpdatePlayerDetail();
    void ReloadCharSlot();
    void ReloadHelperSlot();
    void ReloadItemSlot();
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Subscribe(bool on);
    engine::Ref<Inventory> m_Subscribed;  // the profile whose saves redraw this screen
};
