#pragma once
// UICreditPanel — the scrolling credits. Before its first frame it appends
// every text of the default language's Producer group, each with a line
// break, to the text authored in m_CreditText, and slows the authored
// scroll animation to a crawl (speed 0.04). Without a text table the
// authored text stays; either field may be missing.

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

class UICreditPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICreditPanel)
public:
    static constexpr float SCROLL_SPEED = 0.04f;  // playback speed of the scroll

    engine::Ref<engine::UIText> m_CreditText;       // receives the credits
    engine::Ref<engine::Animator> m_ScrollAnimation;  // scrolls the text

    void OnStarted() override;
};
