#include "profile/shop/ShopRebateAgent.h"

#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/util/Util.h"
#include "profile/shop/ShopRebateData.h"

void ShopRebateAgent::DoWorkSync(std::any param, Callback callback) {
    bool ok = false;
    const JSONObjectPtr* document = std::any_cast<JSONObjectPtr>(&param);
    if (document && IsStatusOk(*document)) {
        JsonObject = *document;
        try {
            // The strict reader: a cell that does not read as its field refuses the
            // whole table, so a half-read rebate never reaches a purchase.
            std::vector<ShopRebateData> rows = Util::ReadPackedJsonObjectArray<ShopRebateData>(JsonObject->GetField("rebate"));
            if (!rows.empty()) {
                RebateList list;
                list.reserve(rows.size());
                for (ShopRebateData& row : rows) list.push_back(std::make_shared<ShopRebateData>(std::move(row)));
                ShopRebateDataList = std::move(list);
                ok = true;
            }
        } catch (const Exception& e) {
            engine::Log::Error(std::string("server data: the rebate table cannot be read: ") + e.what());
        }
    }
    if (callback) callback(ok);
}
