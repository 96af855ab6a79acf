#pragma once
// engine::PlatformPermissions — the platform's side of the permissions an
// Application asks for (Application::RequestCameraPermission).
//
// The platform (or a test, through CameraDeviceDriver) sets its standing
// answer: Pending keeps every request waiting; Grant or Refuse completes
// every request at its next poll (the routine phase of the next frame, or
// at once when a routine yields it), and the answer becomes what
// HasCameraPermission reads. A granted permission stays granted until the
// platform sets Refuse (a user taking it back). The state belongs to the
// running Application and starts Pending, not granted. Main thread only.

#include <cstdint>

namespace engine {

enum class PermissionAnswer : int32_t { Pending = 0, Grant = 1, Refuse = 2 };

class PlatformPermissions {
public:
    static void SetCameraAnswer(PermissionAnswer answer);
    static PermissionAnswer cameraAnswer();
    // Requests made in this Application so far.
    static int cameraRequestCount();
};

}  // namespace engine
