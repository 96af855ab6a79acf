#pragma once
// UICardImageGenerator — a tool scene's card picture maker: for each
// character of charInfoRes it shows the card front and back, waits for the
// end of the frame and captures the screen at twice its size into
// m_ImageFolderName + the character's display name + ".png" inside the data
// folder. A path the data folder's check refuses (a name holding ".." or
// starting with "/") skips that card with one error naming the definition.

#include <optional>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

class CharInfoRes;
class UICardPanel;
class UICardBackPanel;

class UICardImageGenerator : public engine::Component {
    BD_REFLECT_OBJECT(UICardImageGenerator)
public:
    engine::Routine GenerateStart();
    // The card's file inside the data folder; none when the check refuses it.
    static std::optional<std::string> CardImagePath(const std::string& folder, const std::string& displayName);

    engine::Ref<CharInfoRes> charInfoRes;         // the character table to picture
    engine::Ref<UICardPanel> m_CardPanel;         // the card front on screen
    engine::Ref<UICardBackPanel> m_CardBackPanel; // the card back
    std::string m_ImageFolderName;                // prefix of every file path, folder included
    int m_Written = 0;                            // pictures written by the last run
};
