#pragma once
// ArenaKeycodeDemo — the arena keycode page against the stand-in backend of
// --backend-peer, through the real scanner:
//   1. the device gets a front and a back camera and grants the camera;
//      the page's scan button opens the scanner, and the back camera
//      delivers one frame of m_FramePath (a PNG under the content folder,
//      a QR code of a URL whose "keycode" has 20 characters);
//   2. the code the page sent ("sent <n> characters") and the characters
//      its confirmation lists ("unlocked <n> characters"); OK closes it;
//   3. "BADCODE" typed and confirmed: the failure code of the reply and the
//      arena Popup text shown ("fail <code>, Popup <index>").
// No line holds a code. The demo waits for the scanner's worker in real
// time (bounded), so the lines do not depend on how fast it decodes.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "shop/arena/UIQRCodePanel.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

class ArenaKeycodeDemo : public engine::Component {
    BD_REFLECT_OBJECT(ArenaKeycodeDemo)
public:
    engine::Ref<Zestrun::PopupPanel> m_Hub;      // the scene's arena popup hub
    engine::Ref<Zestrun::UIQRCodePanel> m_Page;  // the keycode page
    std::string m_FramePath;                     // the camera's picture, under the content folder

    void OnStarted() override;

private:
    engine::Routine Run();
};
