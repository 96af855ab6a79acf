/*
 * Moves the strip by an offset that grows each frame and hands it from one label to the next.
 * Direct and queued messages both come down to PushToDisplayList, which makes a label only when
 * none is there. OnFrame removes the finished label and then refills, pending before looped. The
 * offset is set back when a label leaves, not when one is pushed, so a push relies on it standing
 * at -uiWidth already.
 */
#include "menus/main/UIHorseLight.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(UIHorseLight)

void UIHorseLight::Reflect(engine::TypeBuilder<UIHorseLight>& type) {
    type.Base<engine::Component>()
        .Field("movingLabelTemplate", &UIHorseLight::movingLabelTemplate)
        .Field("layoutParent", &UIHorseLight::layoutParent)
        .Field("movingSpeed", &UIHorseLight::movingSpeed)
        .Field("uiWidth", &UIHorseLight::uiWidth)
        .Method("testAddMsg", &UIHorseLight::testAddMsg)
        .Method("testAddLoopMsg", &UIHorseLight::testAddLoopMsg)
        .Method("CleanPendingMessage", &UIHorseLight::CleanPendingMessage);
}

void UIHorseLight::OnCreated() {
    movingSpeed = std::max<int32_t>(movingSpeed, 0);
    engine::UIText* authored = movingLabelTemplate.Get();
    engine::Transform* strip = layoutParent.Get();
    if (authored && strip && authored->transform()->parent() == strip) {
        engine::GameObject* copy = engine::Instantiate(authored->gameObject());
        copy->SetActive(false);
        copy->SetName(authored->gameObject()->GetName());
        copy->hideFlags = engine::HideFlags::HideInHierarchy;
        // The reference moves to the copy before the authored object is destroyed, so later labels
        // are cloned from a living template.
        movingLabelTemplate = engine::Ref<engine::UIText>(copy->GetComponent<engine::UIText>());
        engine::Object::Destroy(authored->gameObject());
    }
    m_LayoutOffset = -uiWidth;
}

bool UIHorseLight::PushToDisplayList(const std::string& msg) {
    // This test is what holds the list to one label.
    if (IsShowingMessage()) return false;
    engine::UIText* templ = movingLabelTemplate.Get();
    engine::Transform* strip = layoutParent.Get();
    if (!templ || !strip) return false;
    engine::GameObject* label = engine::Instantiate(templ->gameObject(), strip);
    label->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    label->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    // A copy of the swapped template is inactive like its source, so it has to be switched on.
    label->SetActive(true);
    engine::UIText* text = label->GetComponent<engine::UIText>();
    text->SetText(msg);
    textObjectList.emplace_back(text);
    return true;
}

// A looped text shown at once does not advance m_LoopMsgIndex, so the first one of an empty list
// is also the next repeat.
void UIHorseLight::InsertMessage(const std::string& msg, bool bLoop) {
    const bool shown = PushToDisplayList(msg);
    if (bLoop)
        m_LoopMsg.push_back(msg);
    else if (!shown)
        m_PendingMsg.push_back(msg);
}

void UIHorseLight::OnFrame() {
    if (textObjectList.empty()) return;
    m_LayoutOffset += engine::Time::deltaTime() * float(movingSpeed);
    // A label destroyed by someone else counts as gone.
    engine::UIText* label = textObjectList.front().Get();
    // With a bar of 300 and a label of 200 the offset runs from -300 to 200: 500 pixels, or 10
    // seconds at speed 50.
    if (!label || m_LayoutOffset >= label->preferredWidth()) {
        textObjectList.erase(textObjectList.begin());
        if (label) engine::Object::Destroy(label->gameObject());
        m_LayoutOffset = -uiWidth;
    }
    // Tried on each frame with a label; the front is erased only after a successful push, so a
    // refused message keeps its place.
    if (!m_PendingMsg.empty() && PushToDisplayList(m_PendingMsg.front())) m_PendingMsg.erase(m_PendingMsg.begin());
    if (!m_LoopMsg.empty()) {
        // The list may have become shorter since the index was set, so it is clamped before use.
        // After a push it wraps: with 3 texts, 2 goes to 0.
        m_LoopMsgIndex = std::clamp<int32_t>(m_LoopMsgIndex, 0, int32_t(m_LoopMsg.size()) - 1);
        if (PushToDisplayList(m_LoopMsg[size_t(m_LoopMsgIndex)]))
            m_LoopMsgIndex = (m_LoopMsgIndex + 1) % int32_t(m_LoopMsg.size());
    }
    if (engine::Transform* strip = layoutParent.Get()) Place(strip, engine::Vector3(-m_LayoutOffset, -2, 0));
}

void UIHorseLight::Place(engine::Transform* strip, const engine::Vector3& local) {
    // A rect's anchored values are its truth: the canvas update writes its
    // local position from them again, so a rect strip moves by them.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(strip)) {
        const engine::Vector3 now = rect->localPosition();
        // Only the difference is added, so the anchors need not be known: a local x of 10 and a
        // target of 4 add -6.
        const engine::Vector2 by(local.x - now.x, local.y - now.y);
        if (by.x != 0 || by.y != 0) rect->SetAnchoredPosition(rect->anchoredPosition() + by);
        return;
    }
    strip->SetLocalPosition(local);
}
