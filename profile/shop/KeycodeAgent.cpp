/*
 * Looks a gift code up in the local tables and in the profile's use records, answers whether it
 * can be redeemed and counts a use. The code's row comes first: rewards are matched through its
 * group, so their look-up answers null until the row look-up has succeeded. Hits stay cached in
 * the agent, while misses are searched again on the next call. Check the status before counting a
 * use, because counting does not test the limit itself.
 */
#include "profile/shop/KeycodeAgent.h"

#include <limits>

#include "profile/Inventory.h"
#include "profile/offline/KeycodeData.h"
#include "profile/offline/KeycodeProductData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/KeycodeUsed.h"
#include "profile/shop/OrdinalNoCase.h"

bool KeycodeAgent::Searchable() const {
    return m_Keycode && !m_Keycode->empty() && m_Keycode->size() <= MaxKeycodeLength;
}

std::shared_ptr<KeycodeData> KeycodeAgent::keycodeData() {
    if (m_Data || !Searchable()) return m_Data;
    if (const auto rows = OfflineResourceLoader::GetKeycodeDataList())
        for (const auto& row : *rows)
            if (row && row->Keycode && EqualsOrdinalNoCase(*row->Keycode, *m_Keycode)) return m_Data = row;
    return nullptr;
}

const KeycodeAgent::ProductList* KeycodeAgent::KeycodeProductDataList() {
    if (m_Products) return &*m_Products;
    if (!m_Data) return nullptr;  // the row has not been found (yet)
    // Collected in a local first, so an empty result is never cached and a set m_Products always
    // holds at least one row.
    ProductList found;
    if (const auto rows = OfflineResourceLoader::GetKeycodeProductDataList())
        for (const auto& row : *rows)
            if (row && row->ProductGroupId == m_Data->ProductGroupId) found.push_back(row);
    if (found.empty()) return nullptr;
    m_Products = std::move(found);
    return &*m_Products;
}

std::shared_ptr<KeycodeUsed> KeycodeAgent::keycodeUsed() {
    if (m_Used || !Searchable()) return m_Used;
    if (Inventory* inv = Inventory::mainInstance())
        for (const auto& record : inv->keycodeUsedArray)
            if (record && record->_keycode && EqualsOrdinalNoCase(*record->_keycode, *m_Keycode)) return m_Used = record;
    return nullptr;
}

KeycodeStatus KeycodeAgent::CheckStatus() {
    const auto data = keycodeData();
    if (!data) return KeycodeStatus::NoKeycodeFound;
    const ProductList* products = KeycodeProductDataList();
    if (!products || products->empty()) return KeycodeStatus::NoProductFound;
    const auto used = keycodeUsed();
    // Reaching the limit is enough: with CanUseCount 1, a record that counts 1 already answers
    // Used.
    if (used && used->_usedCount >= data->CanUseCount) return KeycodeStatus::Used;
    return KeycodeStatus::Ok;
}

std::shared_ptr<KeycodeUsed> KeycodeAgent::UseOk() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !keycodeData()) return nullptr;
    auto record = keycodeUsed();
    if (!record) {
        record = std::make_shared<KeycodeUsed>(m_Keycode);
        inv->keycodeUsedArray.push_back(record);
        m_Used = record;
    }
    // Stops at the largest int32_t, since one more increment would overflow a signed integer.
    if (record->_usedCount < std::numeric_limits<int32_t>::max()) ++record->_usedCount;
    inv->IsDirty(true);
    return record;
}
