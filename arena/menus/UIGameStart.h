#pragma once
// Zestrun::UIGameStart — the arena title scene "GameStart": the title
// music (looping, through the arena's sound player), the first background
// picture when shown, the start button (the arena menus) and the
// delete-account button.
//
// DeleteAccount deletes every stored preference of the application (the
// arena's and the campaign's alike). The live arena player record would
// write its coins back from memory when it is destroyed, so it is reset to a
// new player's values as well: what it stores then is a new player's.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"

namespace Zestrun {

class UIGameStart : public engine::Component {
    BD_REFLECT_OBJECT(UIGameStart)
public:
    engine::Ref<engine::Image> m_BgImage;                   // the background
    std::vector<engine::Ref<engine::Sprite>> m_BgImageList;  // its pictures; the first shows
    engine::Ref<engine::AudioClip> m_MainBGM;               // the title music

    void OnGameStartPress();
    void DeleteAccount();

protected:
    void OnStarted() override;
    void OnEnabled() override;
};

}  // namespace Zestrun
