#pragma once
// What the friend screens share: the hub's popups by text index, shown or
// hidden optional parts, copies of a row template under a grid with the
// template's local scale, and the teardown of a page's rows. A row torn down leaves its grid at once (its destruction follows at
// the end of the frame), so the grid holds only the rows of the last build.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

namespace friend_screens {

// PopupPanel::Confirm with the text of the Popup group, when the hub is up.
void Confirm(int32_t popupText);

// Shows or hides an optional part.
inline void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// The copy is named "<template name> <key>", so that paths tell rows apart.
template <class Row>
Row* CopyRow(Row* tmpl, engine::Transform* grid, const std::string& key) {
    Row* row = engine::Instantiate(tmpl, grid);
    row->gameObject()->SetName(tmpl->gameObject()->GetName() + " " + key);
    row->transform()->SetLocalScale(tmpl->transform()->localScale());
    row->gameObject()->SetActive(true);
    return row;
}

// Every row below the grid, inactive ones included.
template <class Row>
std::vector<Row*> RowsBelow(engine::Transform* grid) {
    if (!grid) return {};
    return grid->gameObject()->template GetComponentsInChildren<Row>(true);
}

// Takes the row out of its grid now and destroys it at the end of the frame.
void DestroyRow(engine::GameObject* row);

template <class Row>
void DestroyRowsBelow(engine::Transform* grid) {
    for (Row* row : RowsBelow<Row>(grid)) DestroyRow(row->gameObject());
}

// Logs "<path>: no <part>; no rows are built" the first time only.
void LogMissingOnce(bool& logged, const engine::GameObject& page, std::string_view part);

}  // namespace friend_screens
