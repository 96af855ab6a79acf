#pragma once
// Zestrun::QrScanChannel — what the QR scanner's main thread and the worker
// of one scan share, and nothing else.
//
// Three values, each exchanged under its own rule:
//   - the scanning flag: an atomic; main writes, the worker reads;
//   - the frame mailbox: one lock; main fills it only while it is empty,
//     with the camera's own frame (CameraTexture::LatestFrame: shared, never
//     written again), and the worker takes it out; no frame is copied, and
//     the worker's is the last reference once the camera has moved on;
//   - the result: one lock; the worker publishes once, main takes it.
// Each scan has a channel of its own, held by the popup and its worker: a
// worker that outlives its scan (it finishes its current attempt after
// StopScan) can only write into its own channel, which the popup has
// dropped, so its result is never delivered to a later scan. Every frame
// in the mailbox carries its own size.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/render/CameraDevice.h"

namespace Zestrun {

class QrScanChannel {
public:
    // --- the scanning flag ---------------------------------------------------
    bool scanning() const { return m_Scanning.load(std::memory_order_acquire); }
    void SetScanning(bool on) { m_Scanning.store(on, std::memory_order_release); }

    // --- the mailbox ---------------------------------------------------------
    // Main: puts a frame in the mailbox; false, leaving it as it was, while
    // it is full (the worker has not taken the last one) or for no frame.
    bool Post(std::shared_ptr<const engine::CameraFrame> frame);
    // Worker: takes the frame out, leaving the mailbox empty; null when empty.
    std::shared_ptr<const engine::CameraFrame> Take();
    // Empties the mailbox (its frame is dropped).
    void Clear();
    bool HasFrame() const;

    // --- the result ----------------------------------------------------------
    // Worker: publishes a decoded text (only the first is kept).
    void Publish(std::string text);
    // Main: takes the result, leaving none.
    std::optional<std::string> TakeResult();
    void ClearResult();

    // --- the worker's end ----------------------------------------------------
    bool workerDone() const { return m_WorkerDone.load(std::memory_order_acquire); }
    void SetWorkerDone() { m_WorkerDone.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_Scanning{false};                 // a scan is running
    mutable std::mutex m_MailboxLock;                    // guards m_Frame
    std::shared_ptr<const engine::CameraFrame> m_Frame;  // the frame waiting for the worker
    std::mutex m_ResultLock;                             // guards m_Result
    std::optional<std::string> m_Result;                 // the decoded text
    std::atomic<bool> m_WorkerDone{false};               // the worker has returned
};

}  // namespace Zestrun
