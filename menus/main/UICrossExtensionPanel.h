#pragma once
// UICrossExtensionPanel — the banner carousel of other apps the server
// promotes (ConnectionManager::m_CrossExtensionGroupDataList): the selected
// app's banner, one page dot per app, left and right that wrap around, and
// a start button that opens the selected app's address.
//
// The page dots are made from the template once and reused; a shorter list
// hides the dots past its end. The selection is kept while the panel is
// hidden, so the list may have shrunk since: left and right bring an index
// outside the list back into it, an empty list makes them do nothing, and
// the start button opens nothing for an index outside the list.
//
// Every address comes from the server, so it is outside input: an address
// whose scheme would reach the device's own files or run script (file,
// content, data, javascript, intent) opens nothing and logs a warning
// naming the scheme; any other (the web, the stores of the editions) goes
// to the platform as sent.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "menus/main/UICrossExtensionPagePoint.h"

class UICrossExtensionPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICrossExtensionPanel)
public:
    engine::Ref<engine::Button> m_StartBtn;                               // opens the selected app (bound in the scene)
    engine::Ref<UICrossExtensionPagePoint> m_CrossExtensionTemplate;      // template of one page dot
    engine::Ref<engine::Transform> m_PagePointPos;                        // parent of the page dots
    std::vector<engine::Ref<UICrossExtensionPagePoint>> m_CrossExtensionPagePointList;  // the dots made so far
    engine::Ref<engine::RawImage> m_BannerImg;                            // the selected app's banner
    int32_t m_SelectIndex = 0;                                            // the selected app

    // Selects the app at the index: its banner, and the dots with that one lit.
    void SetupPanel(int32_t selectIndex);
    void OnStartGameBtnPress();
    void OnCloseBtnPress();
    void OnLeftBtnPress();
    void OnRightBtnPress();

    // Whether the platform may be asked to open the address; a refused
    // scheme is logged as a warning naming it.
    static bool IsOpenableAppURL(const std::string& url);

private:
    void Step(int32_t by);
};
