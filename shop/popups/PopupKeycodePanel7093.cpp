/*
 * Matches icon slots to server banners by number, whatever order the list has: slot 0 looks for
 * Index 1, slot 3 for Index 4.
 */
#include "shop/popups/PopupKeycodePanel7093.h"

#include "engine/core/object/GameObject.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/X7093KeycodeData.h"

BD_REGISTER_TYPE(PopupKeycodePanel7093)

void PopupKeycodePanel7093::Reflect(engine::TypeBuilder<PopupKeycodePanel7093>& type) {
    type.Base<engine::Component>().Field("icon", &PopupKeycodePanel7093::icon);
}

void PopupKeycodePanel7093::OnEnabled() {
    const ConnectionManager* server = ConnectionManager::Registered();
    // Both limits apply: with two icons wired only slots 0 and 1 are visited, and a fifth icon
    // would be ignored.
    for (int i = 0; i < ICON_COUNT && i < int(icon.size()); ++i) {
        engine::RawImage* image = icon[size_t(i)].Get();
        if (!image) continue;
        engine::Texture2D* picture = nullptr;
        if (server)
            for (const auto& banner : server->X7093KeycodeDataList)
                if (banner && banner->Index == i + 1) {
                    // The search ends at the first match even when its Texture is null; a later
                    // banner with the same Index is not tried.
                    picture = banner->Texture.Get();
                    break;
                }
        if (picture) image->SetTexture(picture);
        image->gameObject()->SetActive(picture != nullptr);
    }
}
