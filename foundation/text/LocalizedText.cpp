/*
 * Fills a UI label from the live text table and remembers in targetTextUpdated whether that has
 * happened. OnCreated tries first; OnStarted tries again only while the flag is still false. Both,
 * like SetText, go through translateText, which leaves flag and label alone when no table exists.
 */
#include "foundation/text/LocalizedText.h"

#include "engine/core/object/GameObject.h"
#include "foundation/text/TextResLang.h"

BD_REGISTER_TYPE(LocalizedText)

void LocalizedText::Reflect(engine::TypeBuilder<LocalizedText>& type) {
    type.Base<engine::Component>()
        .Field("targetText", &LocalizedText::targetText)
        .Field("group", &LocalizedText::group)
        .Field("textIndex", &LocalizedText::textIndex)
        .Field("targetTextUpdated", &LocalizedText::targetTextUpdated, engine::NonSerialized);
}

namespace {
bool TableExists() { return static_cast<bool>(*TextResLang::textResInstance); }
}  // namespace

engine::UIText* LocalizedText::TargetText() const {
    if (engine::UIText* t = targetText.Get()) return t;
    return gameObject() ? gameObject()->GetComponent<engine::UIText>() : nullptr;
}

void LocalizedText::translateText() {
    if (!TableExists()) return;
    if (engine::UIText* label = TargetText()) label->SetText(TextResLang::get(group, textIndex));
    targetTextUpdated = true;
}

void LocalizedText::SetText(TextResGroupEnum newGroup, int32_t newTextIndex) {
    group = newGroup;
    textIndex = newTextIndex;
    // Cleared before the attempt: if no table exists yet, translateText returns early and the
    // false flag lets OnStarted fill the new text later.
    targetTextUpdated = false;
    translateText();
}

void LocalizedText::OnCreated() {
    if (TableExists()) translateText();
}

void LocalizedText::OnStarted() {
    if (!targetTextUpdated && TableExists()) translateText();
}
