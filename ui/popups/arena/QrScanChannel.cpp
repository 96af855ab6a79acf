#include "ui/popups/arena/QrScanChannel.h"

namespace Zestrun {

std::unique_ptr<engine::CameraFrame> QrScanChannel::BufferForNextFrame() {
    std::lock_guard lock(m_MailboxLock);
    if (m_Frame) return nullptr;
    if (m_Spare) return std::move(m_Spare);
    return std::make_unique<engine::CameraFrame>();
}

void QrScanChannel::Post(std::unique_ptr<engine::CameraFrame> frame) {
    std::lock_guard lock(m_MailboxLock);
    if (!m_Frame) m_Frame = std::move(frame);
}

std::unique_ptr<engine::CameraFrame> QrScanChannel::Take() {
    std::lock_guard lock(m_MailboxLock);
    return std::move(m_Frame);
}

void QrScanChannel::Recycle(std::unique_ptr<engine::CameraFrame> frame) {
    std::lock_guard lock(m_MailboxLock);
    if (frame && !m_Spare) m_Spare = std::move(frame);
}

void QrScanChannel::Clear() {
    std::unique_ptr<engine::CameraFrame> dropped;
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
    m_Result.reset();
    return taken;
}

void QrScanChannel::ClearResult() {
    std::lock_guard lock(m_ResultLock);
    m_Result.reset();
}

}  // namespace Zestrun
