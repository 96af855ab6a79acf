/*
 * Turns one server section into settings rows and grouped prizes before it returns. Both results
 * are emptied first, and prizes are read only when a settings row exists, so the callback's answer
 * also tells whether the two hold anything.
 */
#include "profile/shop/LuckyDrawAgent.h"

#include <algorithm>

#include "engine/core/app/Log.h"

void LuckyDrawAgent::DoWorkSync(std::any param, Callback callback) {
    m_DrawDetail.clear();
    itemInfoArray.clear();
    const JSONObjectPtr* section = std::any_cast<JSONObjectPtr>(&param);
    if (section != nullptr) JsonObject = *section;
    bool ok = false;
    if (section != nullptr && IsStatusOk(JsonObject)) {
        for (LuckyDrawDetailData& row : ReadPackedJsonObjectArray<LuckyDrawDetailData>(JsonObject->GetField("detailList")))
            m_DrawDetail.push_back(std::make_shared<LuckyDrawDetailData>(std::move(row)));
        std::vector<std::shared_ptr<LuckyDrawItemData>> items;
        if (!m_DrawDetail.empty())
            for (LuckyDrawItemData& row : ReadPackedJsonObjectArray<LuckyDrawItemData>(JsonObject->GetField("itemList")))
                items.push_back(std::make_shared<LuckyDrawItemData>(std::move(row)));
        // A negative weight reads as 0: the draw's walk subtracts weights.
        bool negative = false;
        for (auto& item : items)
            if (item->DrawProb < 0) {
                item->DrawProb = 0;
                negative = true;
            }
        if (negative) engine::Log::Warning("lucky draw: the prize list holds a negative DrawProb, read as 0");
        // Sorting the whole list before grouping is enough, as rows join their group in sorted
        // order: indexes 3, 1, 2 of one group end as 1, 2, 3.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->Index < b->Index; });
        for (auto& item : items) itemInfoArray[item->GroupId].push_back(std::move(item));
        ok = !itemInfoArray.empty();
        // Without a prize the settings rows already stored are dropped again.
        if (!ok) m_DrawDetail.clear();
    }
    if (callback) callback(ok);
}
