#pragma once
// Zestrun::QrScanChannel — what the QR scanner's main thread and the worker
// of one scan share, and nothing else.
//
// Three values, each exchanged under its own rule:
//   - the scanning flag: an atomic; main writes, the worker reads;
//   - the frame mailbox: one lock; main fills it only while it is empty,
//     the worker takes the frame out and hands the emptied buffer back for
//     the next copy, so a frame is never read while it is being written and
//     the main thread copies into a buffer it already has;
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
    // Main: a buffer to copy the next frame into when the mailbox is empty
    // (the one the worker handed back, or a new one); null while it is full.
    std::unique_ptr<engine::CameraFrame> BufferForNextFrame();
    // Main: puts a filled frame in the (empty) mailbox.
    void Post(std::unique_ptr<engine::CameraFrame> frame);
    // Worker: takes the frame out, leaving the mailbox empty; null when empty.
    std::unique_ptr<engine::CameraFrame> Take();
    // Worker: hands a read buffer back for the next copy.
    void Recycle(std::unique_ptr<engine::CameraFrame> frame);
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
    std::atomic<bool> m_Scanning{false};           // a scan is running
    mutable std::mutex m_MailboxLock;              // guards the two mailbox slots
    std::unique_ptr<engine::CameraFrame> m_Frame;  // the frame waiting for the worker
    std::unique_ptr<engine::CameraFrame> m_Spare;  // a read buffer for the next copy
    std::mutex m_ResultLock;                       // guards m_Result
    std::optional<std::string> m_Result;           // the decoded text
    std::atomic<bool> m_WorkerDone{false};         // the worker has returned
};

}  // namespace Zestrun
