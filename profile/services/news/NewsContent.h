#pragma once
// The campaign news items: NewsContentEnum, the kind of a piece; NewsContent,
// one display piece; NewsData, one row of the server data's "news" table;
// NewsDataFormatted, one item as the pager shows it.
//
// A piece does not change after its item is built, except for its picture,
// set once when the download succeeds. The piece holds the picture
// (ImageOwner) for as long as it lives; Image reads it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/text/NewsMarkup.h"
#include "engine/core/reflect/Text.h"

// The piece kinds of the shared markup: Text 0, HyperLink 1, Image 2.
using NewsContentEnum = NewsMarkup::Kind;

class NewsContent {
public:
    NewsContentEnum Type = NewsContentEnum::Text;
    std::string Text;   // the words; for an image, the action run when it is pressed
    engine::Text Url;   // link target or picture address; null for a text piece
    engine::Ref<engine::Texture2D> Image;              // the picture; none until fetched, none after a failure
    std::shared_ptr<engine::Texture2D> ImageOwner;     // keeps the picture for as long as the piece

    // "<type> <Text> <Url>", for logs.
    std::string ToString() const;
};

class NewsData {
    BD_REFLECT_RECORD(NewsData)

    engine::Text Title;  // the item's heading
    engine::Text Msg;    // the marked-up message
};

class NewsDataFormatted {
public:
    engine::Text Title;
    std::vector<std::shared_ptr<NewsContent>> NewsContentList;  // in line order
};
