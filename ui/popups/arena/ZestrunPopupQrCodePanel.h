#pragma once
// Zestrun::PopupQrCodePanel — the arena's QR scanner ("QrCodePanel"): shows
// the back camera and reads a QR code from it, then hides and hands the
// text to the record's OK action.
//
// States: idle, waiting for the camera permission, scanning. Hide (and so
// the OK path and the cancel button) always returns it to idle.
//
// Threads. Decoding runs on a worker thread, one per scan. The worker and
// the main thread share only a QrScanChannel (the scanning flag, the frame
// mailbox, the result; see there), one channel per scan. The main thread
// puts at most one camera frame a frame of the game into the mailbox, only
// when the worker has taken the previous one, and copies none: it posts the
// camera's own frame (CameraTexture::LatestFrame, never written again). The
// worker decodes it, drops it and sleeps 10 ms between attempts, so the
// decoder never runs on the main thread. StopScan drops the channel: the worker
// ends after its current attempt, and what it finds then is never
// delivered. The worker calls nothing of the engine but the log, and never
// logs the decoded text (a code may carry a key).
//
// Workers are joined, never detached: a stopped scan's worker is joined
// once it has returned (looked at each frame), and destroying the popup
// joins whatever is left, waiting at most for one decode attempt. No worker
// outlives its popup, so none outlives the Application either.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/render/CameraTexture.h"
#include "engine/ui/RawImage.h"
#include "ui/base/ZestrunPopupBase.h"
#include "ui/popups/arena/QrDecoder.h"
#include "ui/popups/arena/QrScanChannel.h"

namespace Zestrun {

class PopupQrCodePanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupQrCodePanel)
public:
    class QrCodePopupInfo : public PopupInfo {
    public:
        engine::Delegate<void(std::string)> m_OkCallback;  // receives the decoded text
        engine::Delegate<void()> m_CancelCallback;         // run by the cancel button
    };

    static constexpr int kWorkerSleepMs = 10;  // the worker's pause between attempts

    engine::Ref<engine::RawImage> m_CameraTexture;      // shows the camera picture
    engine::Ref<engine::GameObject> m_UIRoot;           // the popup's interface root (not read)
    engine::Ref<engine::CameraTexture> m_WebcamTexture; // the running camera
    int32_t m_CamWidth = 0;                             // frame size read when the camera starts
    int32_t m_CamHeight = 0;
    engine::RoutineHandle m_ScanRoutine;                // the camera-opening routine
    std::shared_ptr<QrCodePopupInfo> m_PopupInfo;       // the record of the last Display

    ~PopupQrCodePanel() override;

    // True when the device has a camera that does not face the user.
    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    // Stops the scan, then deactivates.
    void Hide() override;

    // Bound to the cancel button: the cancel action, then Hide.
    void OnBtnCancel();
    void StartScan();
    void StopScan();
    // The index of the first camera, in the platform's order, that does not
    // face the user; -1 when there is none.
    int32_t GetFirstBackCameraIndex();

    // A scan is running (the camera plays and a worker reads its frames).
    bool IsScanning() const { return m_Channel && m_Channel->scanning(); }
    // A camera frame waits in the mailbox for the worker.
    bool HasPendingFrame() const { return m_Channel && m_Channel->HasFrame(); }
    // Workers not joined yet (the current one and stopped ones still finishing).
    size_t workerCount() const { return m_Workers.size(); }

    void OnFrame() override;
    void OnDestroyed() override;

protected:
    // The decoder of a new worker, made on the main thread as the scan
    // starts and owned by that worker from then on.
    virtual std::unique_ptr<QrDecoder> MakeDecoder();

private:
    struct Worker {
        std::thread thread;                       // the worker
        std::shared_ptr<QrScanChannel> channel;   // what it shares with the main thread
    };

    engine::Routine OpenCamera();
    void StartWorker();
    // Joins the workers that have returned; with `all`, every one (waiting).
    void JoinWorkers(bool all);

    std::shared_ptr<QrScanChannel> m_Channel;  // the current scan's channel; null while idle
    std::vector<Worker> m_Workers;             // workers not joined yet
};

}  // namespace Zestrun
