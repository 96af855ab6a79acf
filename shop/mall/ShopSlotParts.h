#pragma once
// What both shop slots share: the copy of their picture template and the
// price display.

#include <cstdint>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

// A copy of `templ` at the place and rotation of `at`, as its child, local
// scale 1 and the given pivot; none without template or place.
template <class T>
engine::Ref<T> CopyShopSlotPicture(T* templ, engine::Transform* at, const engine::Vector2& pivot) {
    if (!templ || !at) return engine::Ref<T>();
    T* copy = engine::Instantiate(templ, at->position(), at->rotation(), at);
    copy->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform())) rect->SetPivot(pivot);
    return engine::Ref<T>(copy);
}

// Each price icon and text shows while its price is above 0; the amount
// goes into the goldcoin text when the goldcoin price is above 0, otherwise
// into the cash text when the cash price is above 0 (a product with both
// prices shows its amount once).
inline void ShowShopSlotPrice(int32_t costCash, int32_t costGoldcoin, engine::GameObject* cashImg,
                              engine::UIText* cashText, engine::GameObject* goldcoinImg, engine::UIText* goldcoinText) {
    if (goldcoinImg) goldcoinImg->SetActive(costGoldcoin > 0);
    if (goldcoinText) goldcoinText->gameObject()->SetActive(costGoldcoin > 0);
    if (cashImg) cashImg->SetActive(costCash > 0);
    if (cashText) cashText->gameObject()->SetActive(costCash > 0);
    if (costGoldcoin > 0) {
        if (goldcoinText) goldcoinText->SetText(std::to_string(costGoldcoin));
    } else if (costCash > 0) {
        if (cashText) cashText->SetText(std::to_string(costCash));
    }
}
