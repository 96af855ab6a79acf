#include "profile/shop/TokenEventDetailData.h"

BD_REGISTER_TYPE(TokenEventDetailData)

// Only the server's columns: the picture and the end moment are the
// reader's, never a column.
void TokenEventDetailData::Reflect(engine::TypeBuilder<TokenEventDetailData>& type) {
    type.Field("Id", &TokenEventDetailData::Id)
        .Field("ItemGroupId", &TokenEventDetailData::ItemGroupId)
        .Field("EndTimeLeft", &TokenEventDetailData::EndTimeLeft)
        .Field("TokenImgUrl", &TokenEventDetailData::TokenImgUrl)
        .Field("Rules", &TokenEventDetailData::Rules);
}
