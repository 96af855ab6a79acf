/*
 * Passes camera frames to a scan's worker and decoded text back, each slot under its own lock so
 * that neither exchange waits for the other.
 */
#include "ui/popups/arena/QrScanChannel.h"

namespace Zestrun {

bool QrScanChannel::Post(std::shared_ptr<const engine::CameraFrame> frame) {
    std::lock_guard lock(m_MailboxLock);
    if (m_Frame || !frame) return false;
    m_Frame = std::move(frame);
    return true;
}

std::shared_ptr<const engine::CameraFrame> QrScanChannel::Take() {
    std::lock_guard lock(m_MailboxLock);
    // The moved-from pointer is null, which is what empties the mailbox.
    return std::move(m_Frame);
}

void QrScanChannel::Clear() {
    std::shared_ptr<const engine::CameraFrame> dropped;  // released after the lock
    std::lock_guard lock(m_MailboxLock);
    dropped = std::move(m_Frame);
}

bool QrScanChannel::HasFrame() const {
    std::lock_guard lock(m_MailboxLock);
    return m_Frame != nullptr;
}

void QrScanChannel::Publish(std::string text) {
    std::lock_guard lock(m_ResultLock);
    if (!m_Result) m_Result = std::move(text);
}

std::optional<std::string> QrScanChannel::TakeResult() {
    std::lock_guard lock(m_ResultLock);
    std::optional<std::string> taken = std::move(m_Result);
    // A moved-from optional still holds a value, so without this reset Publish would refuse the
    // next text.
    m_Result.reset();
    return taken;
}

void QrScanChannel::ClearResult() {
    std::lock_guard lock(m_ResultLock);
    m_Result.reset();
}

}  // namespace Zestrun
