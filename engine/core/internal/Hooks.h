#pragma once
// Process-wide registrations the frame loop calls: end-of-frame hooks,
// physics-step hooks and the scene source. They outlive Applications, so a
// module registers once.

namespace engine {
class ISceneSource;
}

namespace engine::detail {

void RunEndOfFrameHooks();
void RunPhysicsStepHooks();
ISceneSource* CurrentSceneSource();

}  // namespace engine::detail
