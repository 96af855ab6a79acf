#pragma once
// engine::Mask — clips its subtree's raycasts (and, were anything drawn,
// its drawing) to its own rect. The mask's own graphic still draws when
// showMaskGraphic is on; either way it clips.

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Mask : public UIBehaviour {
    BD_REFLECT_OBJECT(Mask)
public:
    bool m_ShowMaskGraphic = true;  // the masking graphic itself is shown

    bool showMaskGraphic() const { return m_ShowMaskGraphic; }
    void SetShowMaskGraphic(bool v) { m_ShowMaskGraphic = v; }
    // Whether a world point passes the mask (lies in its rect).
    bool Passes(const Vector3& worldPoint) const;

    // Raycasters see the mask come and go.
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
