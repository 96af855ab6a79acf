#include "engine/render/IRenderObjectHandler.h"

#include "engine/core/app/Application.h"
#include "engine/core/app/Static.h"

namespace engine {

namespace {
Static<size_t> s_Living{0};  // handlers of the current Application
}

IRenderObjectHandler::IRenderObjectHandler() : m_CountedIn(Application::CurrentEpoch()) { ++*s_Living; }

// A handler outliving its Application (the count was reset since) is not in
// the count any more: only one freed in the run that counted it takes itself off.
IRenderObjectHandler::~IRenderObjectHandler() {
    if (m_CountedIn == Application::CurrentEpoch() && *s_Living > 0) --*s_Living;
}

size_t IRenderObjectHandler::livingCount() { return *s_Living; }

}  // namespace engine
