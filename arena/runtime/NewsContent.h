#pragma once
// The arena news items: Zestrun::NewsContentEnum, the kind of a piece;
// Zestrun::NewsContent, one display piece; Zestrun::NewsData, one row of a
// reply's "News" table.
//
// Pieces are shared: a picture download started by the news agent holds
// its piece and sets Image when the picture arrives, also after the list
// was stored and copied; nothing else of a piece changes after its item is
// built.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/text/NewsMarkup.h"

namespace Zestrun {

// The piece kinds of the shared markup: Text 0, HyperLink 1, Image 2.
using NewsContentEnum = NewsMarkup::Kind;

class NewsContent {
public:
    NewsContentEnum Type = NewsContentEnum::Text;
    std::string Text;  // the words; for an image, the action run when it is pressed
    std::string Url;   // link target or picture address; empty for a text piece
    std::shared_ptr<engine::Texture2D> Image;  // the picture; none until fetched, none after a failure

    // "<type> <Text> <Url>", for logs.
    std::string ToString() const;
};

class NewsData {
    BD_REFLECT_RECORD(NewsData)

    int32_t Id = 0;
    std::string StartTime;  // first moment shown (server clock text)
    std::string EndTime;    // moment it stops being shown
    std::string Title;
    std::string Msg;        // the marked-up message
    int32_t OrderIndex = 0; // the sort key
    std::string BannerUrl;  // the banner picture's address; empty for none
};

}  // namespace Zestrun
