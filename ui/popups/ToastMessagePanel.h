#pragma once
// ToastMessagePanel — the toast ("ToastMessagePanel"): a short message that
// fades in, stays for its time and fades out by itself.
//
// Three routines of the toast, all cancelled when it is deactivated:
//   fade-in   (started by Display) alpha from 0 towards 1 at 6 per second
//             of unscaled time, then starts the end wait with m_Time;
//   end wait  waits that many seconds of scaled game time (a toast shown
//             while the game's time scale is 0 stays until time runs), then
//             starts the fade-out unless a fade is running;
//   fade-out  alpha towards 0 the same way, then deactivates.
// A second toast while one is shown restarts the fade-in from alpha 0 with
// the new text; end waits already pending keep running, so the toast fades
// out when the first of them expires after the new fade-in. Hide starts an
// end wait of 0 seconds: the toast fades out rather than vanishing.

#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"
#include "ui/base/PopupBase.h"

class ToastMessagePanel : public PopupBase {
    BD_REFLECT_OBJECT(ToastMessagePanel)
public:
    class ToastMessagePopupInfo : public PopupInfo {
    public:
        std::string m_Msg;   // the message
        float m_Time = 0;    // seconds of scaled time it stays
    };

    engine::Ref<engine::UIText> m_Msg;               // the message label
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;  // the alpha group of its own object (taken at creation)
    float m_Time = 0;                                // seconds of the current toast
    bool m_IsStarting = false;                       // a fade-in runs
    bool m_IsClosing = false;                        // a fade-out runs

    bool CanDisplay(const PopupInfoPtr& info) override;
    // A record of another class is the caller's error: logged, nothing shown.
    void Display(const PopupInfoPtr& info = nullptr) override;
    void Hide() override;

    void OnCreated() override;
    void OnDisabled() override;

private:
    void StartEndWait(float seconds);
    void SetAlpha(float a);
    float Alpha() const;
    engine::Routine FadeIn();
    engine::Routine EndWait(float seconds);
    engine::Routine FadeOut();

    engine::RoutineHandle m_Fade;  // the fade running now (in or out)
};
