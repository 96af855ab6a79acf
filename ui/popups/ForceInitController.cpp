/*
 * Keeps the listed panels active from creation to the first frame, behind the cover, so that their
 * creation code runs early. OnCreated switches everything on, the first OnFrame switches the
 * panels off and picks the ending, and m_FirstFrameDone makes later frames return at once while
 * Fade runs.
 */
#include "ui/popups/ForceInitController.h"

#include "engine/core/time/Time.h"
#include "engine/math/Color.h"

BD_REGISTER_TYPE(ForceInitController)

void ForceInitController::Reflect(engine::TypeBuilder<ForceInitController>& type) {
    type.Base<engine::Component>()
        .Field("initPanelArray", &ForceInitController::initPanelArray)
        .Field("m_FadeOutImage", &ForceInitController::m_FadeOutImage);
}

void ForceInitController::OnCreated() {
    for (const engine::Ref<engine::GameObject>& panel : initPanelArray)
        if (engine::GameObject* go = panel.Get()) go->SetActive(true);
    if (engine::Image* cover = m_FadeOutImage.Get()) {
        cover->SetColor(engine::Color::black);
        cover->gameObject()->SetActive(true);
    }
}

void ForceInitController::OnFrame() {
    if (m_FirstFrameDone) return;
    m_FirstFrameDone = true;
    for (const engine::Ref<engine::GameObject>& panel : initPanelArray)
        if (engine::GameObject* go = panel.Get()) go->SetActive(false);
    initPanelArray.clear();
    if (m_FadeOutImage)
        StartRoutine(Fade());
    else
        engine::Object::Destroy(gameObject());
}

engine::Routine ForceInitController::Fade() {
    if (engine::Image* cover = m_FadeOutImage.Get()) {
        cover->SetColor(engine::Color::black);
        cover->gameObject()->SetActive(true);
    }
    co_yield engine::WaitForSeconds{0.5f};
    float t = 0;
    for (;;) {
        engine::Image* cover = m_FadeOutImage.Get();
        // The cover is fetched again after each yield because it may have been destroyed in
        // between. With frames of 0.25 s, t goes 0, 0.25, 0.5, 0.75, and the fifth pass, at 1,
        // destroys both objects.
        if (t >= 1 || !cover) {
            if (cover) engine::Object::Destroy(cover->gameObject());
            engine::Object::Destroy(gameObject());
            co_return;
        }
        cover->SetColor(engine::Color::Lerp(engine::Color::black, engine::Color::clear, t));
        t += engine::Time::deltaTime();
        co_yield nullptr;
    }
}
