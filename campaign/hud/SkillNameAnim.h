#pragma once
// SkillNameAnim — the older sprite-based skill-name banner: a texture widget
// with a legacy animation on its object. No battle code starts it.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class Texture2D;
}

class SkillNameAnim : public engine::Component {
    BD_REFLECT_OBJECT(SkillNameAnim)
public:
    // The widget shows the texture, scaled to twice its pixel size (z kept).
    void setTexture(engine::Texture2D* texture);
    // Stops what plays, then plays "skillNameH" (horizontal) or "skillNameV".
    void PlayAnim(bool hori);
};
