/*
 * Registers the component's four authored fields and supplies the step that finds the next child
 * by name prefix. Building an iterator and incrementing it both end in that step, so it rests on a
 * match or is done.
 */
#include "campaign/spawn/BoxWallCreator.h"

BD_REGISTER_TYPE(BoxWallCreator)

void BoxWallCreator::Reflect(engine::TypeBuilder<BoxWallCreator>& type) {
    type.Base<engine::Component>()
        .Field("wallSize", &BoxWallCreator::wallSize)
        .Field("clockwiseConcave", &BoxWallCreator::clockwiseConcave)
        .Field("generatedCollidersParent", &BoxWallCreator::generatedCollidersParent)
        .Field("generatedColliders", &BoxWallCreator::generatedColliders);
}

void BoxWallCreator::ChildrenNamed::iterator::skip() {
    while (!done()) {
        const engine::Transform* child = m_Parent->GetChild(m_Index);
        if (child && child->gameObject()->GetName().starts_with(m_Prefix)) return;
        ++m_Index;
    }
}
