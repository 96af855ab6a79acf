#pragma once
// UIRmbRewardSlot — one tier of the top-up reward popup: its requirement,
// the current total (never shown above the requirement), its reward icons
// and the claim button. A claim grants every reward of the tier once, with
// the reason "RMB_REWARD", lists them in one reward popup and records the
// tier as claimed; below the requirement it shows Popup text 30; a second
// press on a claimed tier does nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

class ResourceData;
class UIInvItemSlot;

class UIRmbRewardSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIRmbRewardSlot)
public:
    void SetupSlot(int32_t req, std::vector<std::shared_ptr<ResourceData>> rewards);
    void RefreshState();
    void OnGetRewardPressed();
    void OnEnabled() override;

    engine::Ref<engine::UIText> m_ReqRmbText;              // Extra 77 with the requirement
    engine::Ref<engine::UIText> m_CurRmbText;              // Extra 78 with the capped total and the requirement
    engine::Ref<engine::Transform> m_RewardItemParent;     // parent of the reward icons
    engine::Ref<UIInvItemSlot> m_RewardItemTemplate;       // the icon template (inactive)
    engine::Ref<engine::Button> m_GetRewardBtn;            // the claim button
    engine::Ref<engine::UIText> m_ButtonText;              // Extra 79, or 80 once claimed
    engine::Ref<engine::GameObject> m_GetRewardHints;      // the claimable mark
    int32_t m_ReqRmb = 0;                                  // the tier's requirement
    std::vector<std::shared_ptr<ResourceData>> m_RewardList;  // its rewards
};

namespace rmb_reward {

// Destroys every child of `parent` (inactive ones included) and returns
// `count` active copies of `templ` under it, each with the template's scale.
template <class T>
std::vector<T*> ReplaceChildren(engine::Transform* parent, T* templ, size_t count) {
    std::vector<T*> copies;
    if (!parent) return copies;
    while (parent->childCount() > 0) {
        engine::Transform* child = parent->GetChild(parent->childCount() - 1);
        child->SetParent(nullptr);
        engine::Object::Destroy(child->gameObject());
    }
    if (!templ) return copies;
    for (size_t i = 0; i < count; ++i) {
        T* copy = engine::Instantiate(templ, parent);
        copy->transform()->SetLocalScale(templ->transform()->localScale());
        copy->gameObject()->SetActive(true);
        copies.push_back(copy);
    }
    return copies;
}

}  // namespace rmb_reward
