#pragma once
// AssetsDemo — a sample component that walks the campaign's loading road:
// it loads a unit template through a counted reference for two holders and
// a bundled model through a bundle stored in the resources, copies both,
// pools copies of the unit, frees every reference and reports counts,
// steps and pool stock as it goes.

#include <vector>

#include "assets/campaign/DynLoadedAnimation.h"
#include "assets/campaign/DynLoadedTransform.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

class AssetsDemo : public engine::Component {
    BD_REFLECT_OBJECT(AssetsDemo)
    engine::Ref<DynLoadedTransform> m_Unit;          // the unit template, from the resources
    engine::Ref<DynLoadedAnimation> m_BundledModel;  // the model, from a stored bundle

    void OnStarted() override;

private:
    engine::Routine Run();
    // Logs a reference's step and count under a label.
    static void Report(const char* label, DynLoadedRes* ref);
    // Runs a holder's side of the protocol: joins a loaded reference, or
    // loads it; false when it cannot be used.
    static engine::Routine Take(DynLoadedRes* ref, bool* ok);

    std::vector<engine::Ref<engine::GameObject>> m_Copies;  // copies placed in the scene
    engine::Ref<engine::GameObject> m_Pool;                 // the pool of unit copies
};
