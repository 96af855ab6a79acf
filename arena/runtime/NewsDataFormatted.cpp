#include "arena/runtime/NewsDataFormatted.h"

BD_REGISTER_TYPE(Zestrun::NewsDataFormatted)

namespace Zestrun {

void NewsDataFormatted::Reflect(engine::TypeBuilder<NewsDataFormatted>& type) {
    type.Field("Title", &NewsDataFormatted::Title)
        .Field("StartTime", &NewsDataFormatted::StartTime)
        .Field("EndTime", &NewsDataFormatted::EndTime)
        .Field("ImgUrl", &NewsDataFormatted::ImgUrl);
}

}  // namespace Zestrun
