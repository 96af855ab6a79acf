#pragma once
// Zestrun::NewsAgent — reads the "News" packed table of a reply (a JSON
// array in param) into news items; calls back true when it read at least
// one row, false otherwise (nothing stored then). Pictures are not fetched
// here: the news screens that show them are not built yet.

#include <vector>

#include "arena/runtime/NewsDataFormatted.h"
#include "backend/arena/AgentBase.h"

namespace Zestrun {

class NewsAgent : public AgentBase {
public:
    std::vector<NewsDataFormatted> NewsDataFormattedList;  // the items read, in row order

    engine::Routine DoWork(std::any param, Callback callback) override;
};

}  // namespace Zestrun
