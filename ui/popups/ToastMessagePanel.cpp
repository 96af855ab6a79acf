#include "ui/popups/ToastMessagePanel.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"

BD_REGISTER_TYPE(ToastMessagePanel)

void ToastMessagePanel::Reflect(engine::TypeBuilder<ToastMessagePanel>& type) {
    type.Base<PopupBase>().Field("m_Msg", &ToastMessagePanel::m_Msg);
}

namespace {
constexpr float kFadeRate = 6.0f;  // lerp factor per second of unscaled time
}

void ToastMessagePanel::OnCreated() {
    m_CanvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
}

// Deactivation cancels every routine of the toast, so no fade is running.
void ToastMessagePanel::OnDisabled() {
    m_IsStarting = false;
    m_IsClosing = false;
    m_Fade = {};
}

bool ToastMessagePanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return true;
}

void ToastMessagePanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    const std::shared_ptr<ToastMessagePopupInfo> r = PopupInfoAs<ToastMessagePopupInfo>(info);
    if (!r) {
        engine::Log::Error("ToastMessagePanel: Display needs a ToastMessagePopupInfo at " + DescribeForLog());
        return;
    }
    if (engine::UIText* label = m_Msg.Get()) label->SetText(r->m_Msg);
    m_Time = r->m_Time;
    gameObject()->SetActive(true);
    // The new toast's fade-in replaces a fade still running; pending end
    // waits are left alone.
    if (m_Fade) StopRoutine(m_Fade);
    m_IsClosing = false;
    m_Fade = StartRoutine(FadeIn());
}

void ToastMessagePanel::Hide() {
    if (gameObject()->activeInHierarchy()) StartEndWait(0);
}

void ToastMessagePanel::StartEndWait(float seconds) { StartRoutine(EndWait(seconds)); }

void ToastMessagePanel::SetAlpha(float a) {
    if (engine::CanvasGroup* g = m_CanvasGroup.Get()) g->SetAlpha(a);
}

float ToastMessagePanel::Alpha() const {
    const engine::CanvasGroup* g = m_CanvasGroup.Get();
    return g ? g->alpha() : 1.0f;
}

engine::Routine ToastMessagePanel::FadeIn() {
    m_IsStarting = true;
    SetAlpha(0);
    // Each frame from the next one on; without a group the alpha reads 1
    // and the fade ends at once.
    while (Alpha() < 0.99f) {
        co_yield nullptr;
        SetAlpha(engine::Mathf::Lerp(Alpha(), 1, engine::Time::unscaledDeltaTime() * kFadeRate));
    }
    SetAlpha(1);
    m_IsStarting = false;
    m_Fade = {};
    StartEndWait(m_Time);
}

engine::Routine ToastMessagePanel::EndWait(float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    if (!m_IsStarting && !m_IsClosing) m_Fade = StartRoutine(FadeOut());
}

engine::Routine ToastMessagePanel::FadeOut() {
    m_IsClosing = true;
    SetAlpha(1);
    while (m_CanvasGroup && Alpha() > 0.01f) {
        co_yield nullptr;
        SetAlpha(engine::Mathf::Lerp(Alpha(), 0, engine::Time::unscaledDeltaTime() * kFadeRate));
    }
    SetAlpha(0);
    m_IsClosing = false;
    m_Fade = {};
    gameObject()->SetActive(false);
}
