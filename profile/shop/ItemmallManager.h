#pragma once
// ItemmallManager — the item mall's class-wide operations: reading a
// product identifier as a ProductIdEnum, and the server's override of
// products' gift lists.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/reflect/Text.h"
#include "profile/shop/ProductIdEnum.h"

class DownloadItemmallDataFormated;

class ItemmallManager {
public:
    ItemmallManager() = delete;

    using FormatedDict = std::map<std::string, std::shared_ptr<DownloadItemmallDataFormated>>;

    // The first value, in ascending order, whose name equals the text
    // ignoring ASCII case; none for any other text (a null one too).
    static ProductIdEnum ProductIdentifierToProductIdEnum(const engine::Text& productIdentifier);

    // For each server group whose key names a catalogue product (ignoring
    // ASCII case): the product grants nothing of its own any more, and its
    // gift rows are replaced by one gift per server row, in row order. The
    // tables change in memory for the rest of the run; nothing is saved.
    // Agents made before keep what they cached.
    static void UpdateItemmall(const std::optional<FormatedDict>& groups);
};
