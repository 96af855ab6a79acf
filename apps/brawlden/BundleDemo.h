#pragma once
// BundleDemo — the delivery demo: through the file: prefix of the streaming
// folder it waits for the manager's signed tables, loads the enclosed table
// bundle and reads a table from it, loads the robot template (found through
// the asset path table) with its dependency and places a copy, then logs
// each bundle's state and bytes and quits.

#include <memory>

#include "assets/arena/DynLoadedInlineTyped.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

class BundleDemo : public engine::Component {
    BD_REFLECT_OBJECT(BundleDemo)
public:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Routine Run();

    std::unique_ptr<Zestrun::DynLoadedInlineGameObject> m_Robot;  // the template reference, held while placed
};
