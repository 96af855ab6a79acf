#include "engine/render/IRenderObjectHandler.h"

#include "engine/core/app/Static.h"

namespace engine {

namespace {
Static<size_t> s_Living{0};  // handlers of the current Application
}

IRenderObjectHandler::IRenderObjectHandler() { ++*s_Living; }

// A handler outliving its Application (the count was reset) leaves it at 0.
IRenderObjectHandler::~IRenderObjectHandler() {
    if (*s_Living > 0) --*s_Living;
}

size_t IRenderObjectHandler::livingCount() { return *s_Living; }

}  // namespace engine
