#include "profile/shop/ShopRebateAgent.h"

#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/util/Util.h"
#include "profile/shop/ShopRebateData.h"

void ShopRebateAgent::DoWorkSync(const JSONObjectPtr& document, const std::function<void(bool)>& callback) {
    bool ok = false;
    if (!JSONObject::IsNullOrNullJson(document) && document->HasField("status")) {
        const JSONObjectPtr status = document->GetField("status");
        if (status && status->str() == std::optional<std::string>("ok")) {
            try {
                std::vector<ShopRebateData> rows = Util::ReadPackedJsonObjectArray<ShopRebateData>(document->GetField("rebate"));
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
    }
    if (callback) callback(ok);
}
