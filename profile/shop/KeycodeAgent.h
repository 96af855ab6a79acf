#pragma once
// KeycodeAgent — one gift code of the local table: its row, its rewards and
// the profile's use record of it; answers whether it can be redeemed and
// records a use. The grant is OfflineManager::UseKeycode's.
//
// The code comes from outside (typed or scanned): any text is taken and
// nothing throws. A missing or empty code, or one longer than
// MaxKeycodeLength bytes, is looked up nowhere and answers NoKeycodeFound.
// Codes compare ignoring ASCII letter case, so one use record serves every
// spelling of a code. Each cache stays filled once something was found.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/reflect/Text.h"
#include "profile/shop/KeycodeStatus.h"

class KeycodeData;
class KeycodeProductData;
class KeycodeUsed;

class KeycodeAgent {
public:
    using ProductList = std::vector<std::shared_ptr<KeycodeProductData>>;

    // Longest code looked up: table codes are short, and a scanned text may be anything.
    static constexpr size_t MaxKeycodeLength = 64;

    explicit KeycodeAgent(engine::Text keycode) : m_Keycode(std::move(keycode)) {}

    const engine::Text& Keycode() const { return m_Keycode; }
    // The first table row of the code, or null.
    std::shared_ptr<KeycodeData> keycodeData();
    // Every reward row of the code's group in table order, once the row is
    // found; null before (or without) it.
    const ProductList* KeycodeProductDataList();
    // The profile's use record of the code, or null.
    std::shared_ptr<KeycodeUsed> keycodeUsed();
    // NoKeycodeFound, NoProductFound, Used or Ok, in that order.
    KeycodeStatus CheckStatus();
    // Counts one use (creating the record at the first one) and marks the
    // profile dirty. Null, and nothing recorded, for a code without a row.
    std::shared_ptr<KeycodeUsed> UseOk();

private:
    bool Searchable() const;

    engine::Text m_Keycode;                  // the code as given
    std::shared_ptr<KeycodeData> m_Data;     // the code's row, once found
    std::optional<ProductList> m_Products;   // its rewards, once found (non-empty)
    std::shared_ptr<KeycodeUsed> m_Used;     // the use record, once found
};
