#include "engine/core/app/PlatformPermissions.h"

#include <memory>

#include "engine/core/app/Application.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/Static.h"
#include "engine/core/routine/AsyncOperation.h"

namespace engine {
namespace {

struct CameraPermissionState {
    PermissionAnswer answer = PermissionAnswer::Pending;  // the platform's standing answer
    bool granted = false;                                 // what HasCameraPermission reads
    int requests = 0;                                     // requests made so far
};

Static<CameraPermissionState> s_Camera;

// One request: done as soon as it is polled with an answer standing, or
// when its Application is no longer the living one (refused; the state it
// would read belongs to another run).
class CameraPermissionRequest final : public AsyncOperation {
public:
    explicit CameraPermissionRequest(uint64_t epoch) : m_Epoch(epoch) {}

    bool isDone() const override {
        if (m_Answered) return true;
        if (Application::CurrentEpoch() != m_Epoch) {
            m_Answered = true;
            return true;
        }
        if (s_Camera->answer == PermissionAnswer::Pending) return false;
        s_Camera->granted = s_Camera->answer == PermissionAnswer::Grant;
        m_Answered = true;
        return true;
    }
    float progress() const override { return isDone() ? 1.0f : 0.0f; }

private:
    uint64_t m_Epoch;                 // the Application that asked
    mutable bool m_Answered = false;  // the answer has been taken
};

}  // namespace

void PlatformPermissions::SetCameraAnswer(PermissionAnswer answer) {
    MainThread::Check("PlatformPermissions::SetCameraAnswer");
    s_Camera->answer = answer;
    if (answer == PermissionAnswer::Refuse) s_Camera->granted = false;
}

PermissionAnswer PlatformPermissions::cameraAnswer() { return s_Camera->answer; }

int PlatformPermissions::cameraRequestCount() { return s_Camera->requests; }

std::shared_ptr<AsyncOperation> Application::RequestCameraPermission() {
    MainThread::Check("Application::RequestCameraPermission");
    ++s_Camera->requests;
    return std::make_shared<CameraPermissionRequest>(CurrentEpoch());
}

bool Application::HasCameraPermission() { return s_Camera->granted; }

}  // namespace engine
