#pragma once
// PopupDemo — plays the popup sample like a player would, on fixed frames:
// clicks "OpenConfirm" (a confirmation with Cancel and OK), then its OK,
// whose handler raises a toast and a second confirmation; fades the stage
// screen in; clicks the third row of the list box.
//
// The campaign's confirmation runs a button's handler while it is still
// shown, so the second confirmation is dropped; the demo says so. (The
// arena's confirmation hides before its action and would take it.)
//
// It logs "popup: <name> shown" and "popup: <name> hidden" as the hub's
// popups change (looked at after each frame's late step), "fade: <path>
// ready" once the stage's fade-in completes, and "list: selected <index>"
// on each selection change. The same frames give the same lines every run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/widgets/ListBox.h"

class PopupDemo : public engine::Component {
    BD_REFLECT_OBJECT(PopupDemo)
public:
    engine::Ref<PopupPanel> m_Hub;         // the scene's popup hub
    engine::Ref<UIFadePanel> m_Stage;      // the screen faded in
    engine::Ref<ListBox> m_List;           // the list box clicked
    int32_t m_Rows = 4;                    // rows put in the list
    int32_t m_RowToClick = 2;              // the row clicked
    int32_t m_OpenFrame = 20;              // frame of the click on "OpenConfirm"
    int32_t m_OkFrame = 60;                // frame of the click on the confirmation's OK
    int32_t m_FadeFrame = 150;             // frame the stage starts fading in
    int32_t m_RowFrame = 240;              // frame of the click on the row
    float m_ToastSeconds = 1.5f;           // how long the toast stays

    // Bound to the "OpenConfirm" button.
    void OpenConfirm();

    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void OnConfirmOk();
    void Click(const engine::GameObject* target, const char* what);

    int32_t m_Frame = 0;              // frames since the start
    std::vector<bool> m_Shown;        // each hub popup's state when last looked at
    bool m_StageReported = false;     // the stage's readiness was logged
};
