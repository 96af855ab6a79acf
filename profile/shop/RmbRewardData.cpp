#include "profile/shop/RmbRewardData.h"

BD_REGISTER_TYPE(RmbRewardData)

void RmbRewardData::Reflect(engine::TypeBuilder<RmbRewardData>& type) {
    type.Base<ResourceData>().Field("ReqAccRMB", &RmbRewardData::ReqAccRMB);
}

// A three-way compare rather than the difference, which wraps for
// requirements far apart.
int32_t RmbRewardData::CompareTo(const RmbRewardData& other) const {
    return (ReqAccRMB > other.ReqAccRMB) - (ReqAccRMB < other.ReqAccRMB);
}
