#pragma once
// UnitPartChanger — swaps the head, body and leg meshes of a unit model for
// other meshes that follow the same skeleton. The part table is built on
// first use; each part is then either its initial mesh (renderer on) or a
// replacement copy (initial renderer off).

#include "engine/core/reflect/Reflection.h"
#include <array>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

class UnitPartChanger : public engine::Component {
    BD_REFLECT_OBJECT(UnitPartChanger)
public:
    static constexpr int BODY_PART_COUNT = 3;
    static constexpr std::array<const char*, BODY_PART_COUNT> partNames = {"head", "body", "leg"};

    std::array<engine::Ref<engine::SkinnedMeshRenderer>, BODY_PART_COUNT> initialSkins;    // the model's own meshes
    std::array<engine::Ref<engine::SkinnedMeshRenderer>, BODY_PART_COUNT> replacingSkins;  // replacements, by part
    engine::Ref<engine::Transform> backupParent;  // parent of a replacement for a part the model lacks
    bool initialBuilt = false;                    // the table was built

    // The part's current mesh: the replacement, else the initial mesh.
    engine::SkinnedMeshRenderer* operator[](int partId) const;
    void buildInitParts();
    void replacePart(int partId, engine::SkinnedMeshRenderer* partPrefab);
    void resetPart(int partId);

private:
    static bool PartOk(int partId);
};
