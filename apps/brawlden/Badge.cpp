/*
 * Logs at start which sprite the object wears and from which texture, with fixed words in place of
 * a missing sprite or a missing texture.
 */
#include "Badge.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Badge)

void Badge::Reflect(engine::TypeBuilder<Badge>& type) {
    type.Base<engine::Component>().Field("m_Sprite", &Badge::m_Sprite);
}

void Badge::OnStarted() {
    const engine::Sprite* s = m_Sprite.Get();
    engine::Log::Info(gameObject()->GetName() + ": wearing " +
                      (s ? s->GetName() + " of " + (s->texture() ? s->texture()->GetName() : std::string("no texture"))
                         : std::string("no sprite")));
}
