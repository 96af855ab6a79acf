#pragma once
// Zestrun::NewsDataFormatted — one arena news item as the news agent builds
// it from the "News" rows of a reply: its text, its shown period and the
// picture's address.

#include <string>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class NewsDataFormatted {
    BD_REFLECT_RECORD(NewsDataFormatted)

    std::string Title;      // the item's heading
    std::string StartTime;  // first moment shown (server clock text)
    std::string EndTime;    // moment it stops being shown
    std::string ImgUrl;     // address of its picture; empty for none
};

}  // namespace Zestrun
