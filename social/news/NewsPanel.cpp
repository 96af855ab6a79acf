#include "social/news/NewsPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(NewsPanel)

engine::Static<bool> NewsPanel::m_IsDisplayed{false};

void NewsPanel::Reflect(engine::TypeBuilder<NewsPanel>& type) { type.Base<engine::Component>(); }

bool NewsPanel::CanDisplay() const { return HasNews() && !*m_IsDisplayed; }

void NewsPanel::Display() {
    gameObject()->SetActive(true);
    *m_IsDisplayed = true;
}

bool NewsPanel::IsDisplay() const { return gameObject()->activeSelf(); }
