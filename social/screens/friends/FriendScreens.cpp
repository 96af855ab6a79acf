/*
 * Holds the calls the friend pages share, for popups by text index, the teardown of one row and
 * the single error about a missing part.
 */
#include "social/screens/friends/FriendScreens.h"

#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/Object.h"
#include "foundation/text/TextResLang.h"
#include "ui/popups/PopupPanel.h"

namespace friend_screens {

void Confirm(int32_t popupText) {
    if (PopupPanel* popups = PopupPanel::Instance()) popups->Confirm(TextResLang::get(TextResGroupEnum::Popup, popupText));
}

void DestroyRow(engine::GameObject* row) {
    row->SetActive(false);
    // Destroy takes effect later, so without this detach a rebuild in the same frame would still
    // find the old row under the grid.
    row->transform()->SetParent(nullptr, false);
    engine::Object::Destroy(row);
}

void LogMissingOnce(bool& logged, const engine::GameObject& page, std::string_view part) {
    // The flag belongs to the caller, so each page logs its own error once, however often it is
    // redrawn.
    if (logged) return;
    logged = true;
    engine::Log::Error(page.GetPath() + ": no " + std::string(part) + "; no rows are built");
}

}  // namespace friend_screens
