#include "backend/arena/NewsAgent.h"

#include "foundation/json/JSONObject.h"
#include "foundation/util/Util.h"

namespace Zestrun {

engine::Routine NewsAgent::DoWork(std::any param, Callback callback) {
    const JSONObjectPtr* table = std::any_cast<JSONObjectPtr>(&param);
    std::vector<NewsDataFormatted> rows;
    if (table != nullptr) rows = Util::ReadPackedJsonObjectArray<NewsDataFormatted>(*table);
    const bool ok = !rows.empty();
    if (ok) NewsDataFormattedList = std::move(rows);
    if (callback) callback(ok);
    co_return;
}

}  // namespace Zestrun
