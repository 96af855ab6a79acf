/*
 * Registers the news row's fields for reflection and formats a display piece as log text.
 */
#include "profile/services/news/NewsContent.h"

BD_REGISTER_TYPE(NewsData)

void NewsData::Reflect(engine::TypeBuilder<NewsData>& type) {
    type.Field("Title", &NewsData::Title).Field("Msg", &NewsData::Msg);
}

// A null Url prints as nothing, so the line for a text piece ends with the space after its words.
std::string NewsContent::ToString() const {
    return std::string(NewsMarkup::KindName(Type)) + " " + Text + " " + Url.value_or("");
}
