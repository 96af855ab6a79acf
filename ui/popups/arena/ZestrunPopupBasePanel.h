#pragma once
// Zestrun::PopupBasePanel — the arena scene's popup hub, used through its
// subclass Zestrun::PopupPanel.
//
// Registration and display work as in the campaign hub, which this one
// does not know: each arena scene carries its own hub. At creation a second
// hub destroys its own object; the first registers and makes one hidden
// copy of each template under itself, registered under the template's
// object name, in list order. Operations build a fresh record and ask the
// popup to display it; the popup decides (the arena's confirmation refills
// itself in place, where the campaign's refuses a second one).
//
// What a scene gets wrong is reported, never followed:
//   - a template whose name is already registered is copied like the rest
//     but left out of the name map, with an error naming it;
//   - a null template is skipped with an error;
//   - an operation whose popup name this hub does not hold does nothing and
//     returns none, warning once per hub and name;
//   - ConfirmCustom and ShowQrCodePanel on a popup of another class: an
//     error, and none.
// Captions and titles left empty take their defaults from the arena's text
// table: Text 18 (OK), Text 19 (cancel), Text 17 (title).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "ui/base/ZestrunPopupBase.h"
#include "ui/popups/arena/ZestrunConfirmPanel.h"

namespace Zestrun {

class PopupQrCodePanel;

class PopupBasePanel : public engine::Component {
    BD_REFLECT_OBJECT(PopupBasePanel)
public:
    using Action = engine::Delegate<void()>;
    using TextAction = engine::Delegate<void(std::string)>;

    std::vector<engine::Ref<PopupBase>> m_PopupPanelList;        // the templates; after creation the live copies
    std::map<std::string, engine::Ref<PopupBase>> m_PopupDict;   // the live popups by exact name
    engine::Ref<engine::AudioSource> m_AudioSource;              // plays the display sound (may be absent)
    engine::Ref<engine::AudioClip> m_DisplaySound;               // the display sound (may be absent)

    // The registered hub, or null.
    static PopupBasePanel* Instance();

    // --- lookups: the popup registered under exactly that name ----------
    PopupBase* GetConfirmPanel();
    PopupBase* GetBlockInputPanel();
    PopupBase* GetQrCodePanel();
    PopupBase* GetNamePanel();

    // True while any popup of the list is displayed.
    bool IsAnyPopupDispay();
    // Plays the display sound once when both the source and the clip are set.
    void PlayDisplaySound();

    // --- popup operations ------------------------------------------------
    PopupBase* Confirm(const std::string& tips, Action okHandler = {}, const std::string& title = "",
                       const std::string& greenBtnText = "",
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    PopupBase* ConfirmOkCancel(const std::string& tips, Action okHandler, Action cancelHandler,
                               const std::string& title = "", const std::string& greenBtnText = "",
                               const std::string& redBtnText = "");
    PopupBase* ConfirmOnlyOKBtn(const std::string& tips, Action okHandler, const std::string& title = "",
                                const std::string& greenBtnText = "");
    PopupBase* ConfirmOKAndClose(const std::string& tips, Action okHandler, const std::string& title = "",
                                 const std::string& greenBtnText = "");
    // Displays the caller's record unchanged.
    ConfirmPanel* ConfirmCustom(std::shared_ptr<ConfirmPanel::ConfirmPopupInfo> info);
    // OK runs exitAction, or quits the application when there is none.
    void ConfirmExit(Action exitAction = {});
    void PopupNotImplemented();
    void PopupBlockInput(bool darken, bool showWaitPanel, const std::string& displayText = "");
    void HideBlockInput();
    PopupQrCodePanel* ShowQrCodePanel(TextAction okCallback, Action cancelBack);
    PopupBase* ShowChangeNamePopup(const std::string& tips, TextAction okCallback);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    PopupBase* Find(const char* name);
    PopupBase* ShowConfirm(const std::shared_ptr<PopupInfo>& info);

    std::set<std::string> m_WarnedNames;  // names already warned about as missing

    static engine::Static<engine::Ref<PopupBasePanel>> s_CurInstance;  // the registered hub
};

// The hub the arena's code uses.
class PopupPanel : public PopupBasePanel {
    BD_REFLECT_OBJECT(PopupPanel)
public:
    // The registered hub when it is a PopupPanel, otherwise null.
    static PopupPanel* Instance();
};

}  // namespace Zestrun
