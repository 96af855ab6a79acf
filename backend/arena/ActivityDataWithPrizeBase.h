#pragma once
// Zestrun::ActivityDataWithPrizeBase and Zestrun::ActivityDataWithPrize<T>
// — activities whose prizes come as a packed table: grouped by GroupId
// (groups in order of first appearance, prizes in input order within a
// group), or read as rows of T. An absent object leaves the prizes as
// they were.

#include <vector>

#include "backend/arena/ActivityDataBase.h"
#include "backend/arena/ActivityPrizeDataFormatted.h"
#include "foundation/util/Util.h"

namespace Zestrun {

class ActivityDataWithPrizeBase : public ActivityDataBase {
public:
    std::vector<ActivityPrizeDataFormatted> PrizeDatas;  // the prizes by group

    void ReadPrizes(const JSONObjectPtr& json) override;
    virtual std::vector<ActivityPrizeDataFormatted> ConvertTo(const std::vector<ActivityPrizeData>& prizes);
};

template <class T>
class ActivityDataWithPrize : public ActivityDataBase {
public:
    std::vector<T> PrizeDatas;  // the prize rows

    void ReadPrizes(const JSONObjectPtr& json) override {
        if (json) PrizeDatas = Util::ReadPackedJsonObjectArray<T>(json);
    }
};

}  // namespace Zestrun
