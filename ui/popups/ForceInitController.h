#pragma once
// ForceInitController — at scene start, forces the listed panels through
// their creation code (activated at creation, deactivated in the first
// frame) and fades a black cover away: opaque for 0.5 s of game time, then
// to transparent over one second of game time, after which the cover's
// object and this one are destroyed. Without a cover it destroys itself in
// its first frame.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"

class ForceInitController : public engine::Component {
    BD_REFLECT_OBJECT(ForceInitController)
public:
    std::vector<engine::Ref<engine::GameObject>> initPanelArray;  // panels forced through their creation
    engine::Ref<engine::Image> m_FadeOutImage;                    // the black cover, or none

    void OnCreated() override;
    void OnFrame() override;

private:
    engine::Routine Fade();
    bool m_FirstFrameDone = false;  // the first frame's work ran
};
