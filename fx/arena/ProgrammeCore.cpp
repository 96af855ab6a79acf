#include "fx/arena/ProgrammeCore.h"

#include "engine/core/app/Static.h"

namespace programme_core {

namespace {
engine::Static<ActionTrace> s_Trace;  // this Application's watcher, or none
}  // namespace

void SetActionTrace(ActionTrace trace) { *s_Trace = std::move(trace); }

void TraceAction(const engine::Component& programme, int action) {
    if (*s_Trace) (*s_Trace)(programme, action);
}

}  // namespace programme_core
