#pragma once
// Zestrun::TestQRCode — a QR scanning test: StartScan picks the first rear
// camera, asks for the camera permission and, once granted, opens the
// camera at 512 x 512 and starts a worker that decodes the frames the main
// thread hands it, one at a time. Statuses and the decoded text show on
// m_DisplayText.
//
// Threads: the frame (m_ColorData) and the result text pass between the
// main thread and the worker under m_Lock, one direction at a time (the
// main thread fills the frame only when it is empty, the worker empties it
// after each attempt); the worker touches no interface object. The worker
// reads the component's fields, so StopScan and the component's end stop it
// under the lock and join it before anything it reads can go.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Color32.h"
#include "engine/render/CameraTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class TestQRCode : public engine::Component {
    BD_REFLECT_OBJECT(TestQRCode)
public:
    static constexpr int kCamSize = 512;  // the size asked of the camera
    static constexpr const char* kUndecodable = "Cant Decode Colors";  // shown for a frame without a code

    // The text of the QR code in a width x height frame whose rows run from
    // the bottom; kUndecodable when there is none or the frame is not of
    // that size (it is never read past its end).
    static std::string DecodeFrame(const std::vector<engine::Color32>& pixels, int width, int height);

    ~TestQRCode() override;
    void StartScan();
    void StopScan();
    void ClearLog();
    void ShowLog(const std::string& text);
    void OnFrame() override;
    void OnDestroyed() override;

    engine::Ref<engine::RawImage> m_CameraTexture;    // shows the camera picture
    engine::Ref<engine::UIText> m_DisplayText;        // status and result
    engine::Ref<engine::CameraTexture> m_WebcamTexture;  // the open camera
    int m_CamWidth = 0;                               // the picture's size
    int m_CamHeight = 0;
    std::atomic<bool> m_IsScanning{false};            // scanning runs
    engine::RoutineHandle m_ScanRoutine;              // the running start routine
    std::vector<engine::Color32> m_ColorData;         // the frame for the worker; empty: it wants one
    std::thread m_QrThread;                           // the worker
    std::mutex m_Lock;                                // guards m_ColorData and m_Result

private:
    engine::Routine StartRoutineBody();
    void DecodeQR();                                  // the worker's loop
    void EndWorker();                                 // stops and joins the worker
    std::optional<std::string> m_Result;              // the worker's last text, for the main thread
};

}  // namespace Zestrun
