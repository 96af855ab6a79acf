/*
 * Registers the fields of a news row with reflection under their own names and formats a piece for
 * logging.
 */
#include "arena/runtime/NewsContent.h"

BD_REGISTER_TYPE(Zestrun::NewsData)

namespace Zestrun {

void NewsData::Reflect(engine::TypeBuilder<NewsData>& type) {
    type.Field("Id", &NewsData::Id)
        .Field("StartTime", &NewsData::StartTime)
        .Field("EndTime", &NewsData::EndTime)
        .Field("Title", &NewsData::Title)
        .Field("Msg", &NewsData::Msg)
        .Field("OrderIndex", &NewsData::OrderIndex)
        .Field("BannerUrl", &NewsData::BannerUrl);
}

// A text piece has an empty Url, so its line ends in a space.
std::string NewsContent::ToString() const { return std::string(NewsMarkup::KindName(Type)) + " " + Text + " " + Url; }

}  // namespace Zestrun
