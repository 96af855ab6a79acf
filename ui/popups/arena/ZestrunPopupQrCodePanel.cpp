#include "ui/popups/arena/ZestrunPopupQrCodePanel.h"

#include <chrono>
#include <exception>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/routine/AsyncOperation.h"

BD_REGISTER_TYPE(Zestrun::PopupQrCodePanel)

namespace Zestrun {

void PopupQrCodePanel::Reflect(engine::TypeBuilder<PopupQrCodePanel>& type) {
    type.Base<PopupBase>()
        .Field("m_CameraTexture", &PopupQrCodePanel::m_CameraTexture)
        .Field("m_UIRoot", &PopupQrCodePanel::m_UIRoot)
        // Reflected (never read or written by content) so that the running
        // camera counts as reached when unused assets are unloaded.
        .Field("m_WebcamTexture", &PopupQrCodePanel::m_WebcamTexture, engine::NonSerialized)
        .Method("OnBtnCancel", &PopupQrCodePanel::OnBtnCancel);
}

namespace {

// The worker of one scan: decodes what the mailbox holds until the scan
// stops or a code is read. Touches nothing but its channel, its decoder and
// the log.
void RunWorker(std::shared_ptr<QrScanChannel> channel, std::unique_ptr<QrDecoder> decoder) {
    while (channel->scanning()) {
        // Dropped before the pause: the camera's later frames have replaced
        // it, so this may be its last reference.
        if (const std::shared_ptr<const engine::CameraFrame> frame = channel->Take(); frame && !frame->pixels.empty()) {
            try {
                if (std::optional<std::string> text = decoder->Decode(*frame)) {
                    channel->Publish(std::move(*text));
                    break;
                }
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("PopupQrCodePanel: decoding a camera frame failed: ") + e.what());
            } catch (...) {
                engine::Log::Error("PopupQrCodePanel: decoding a camera frame failed");
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(PopupQrCodePanel::kWorkerSleepMs));
    }
    channel->SetWorkerDone();
}

}  // namespace

PopupQrCodePanel::~PopupQrCodePanel() { JoinWorkers(true); }

std::unique_ptr<QrDecoder> PopupQrCodePanel::MakeDecoder() { return std::make_unique<QrDecoder>(); }

int32_t PopupQrCodePanel::GetFirstBackCameraIndex() {
    const std::vector<engine::CameraDevice>& devices = engine::CameraTexture::devices();
    for (size_t i = 0; i < devices.size(); ++i)
        if (!devices[i].isFrontFacing) return static_cast<int32_t>(i);
    return -1;
}

bool PopupQrCodePanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return GetFirstBackCameraIndex() >= 0;
}

void PopupQrCodePanel::Display(const PopupInfoPtr& info) {
    m_PopupInfo = PopupInfoAs<QrCodePopupInfo>(info);
    if (!CanDisplay(info)) return;
    if (m_Channel) m_Channel->ClearResult();
    gameObject()->SetActive(true);
    StartScan();
}

void PopupQrCodePanel::Hide() {
    StopScan();
    gameObject()->SetActive(false);
}

void PopupQrCodePanel::OnBtnCancel() {
    const std::shared_ptr<QrCodePopupInfo> info = m_PopupInfo;
    if (info && info->m_CancelCallback) info->m_CancelCallback();
    Hide();
}

void PopupQrCodePanel::StartScan() {
    if (IsScanning()) return;
    if (m_ScanRoutine.IsRunning()) StopRoutine(m_ScanRoutine);
    m_ScanRoutine = StartRoutine(OpenCamera());
}

engine::Routine PopupQrCodePanel::OpenCamera() {
    const int32_t index = GetFirstBackCameraIndex();
    if (index < 0) co_return;
    const std::string device = engine::CameraTexture::devices()[static_cast<size_t>(index)].name;
    co_yield engine::Application::RequestCameraPermission();
    if (!engine::Application::HasCameraPermission()) co_return;  // refused: shown without a picture

    if (engine::CameraTexture* old = m_WebcamTexture.Get()) engine::Object::Destroy(old);
    engine::CameraTexture* texture = engine::CameraTexture::Create(device);
    m_WebcamTexture = engine::Ref<engine::CameraTexture>(texture);
    if (engine::RawImage* view = m_CameraTexture.Get()) view->SetTexture(texture);
    texture->Play();
    if (!texture->isPlaying()) co_return;
    m_CamWidth = texture->width();
    m_CamHeight = texture->height();
    m_Channel = std::make_shared<QrScanChannel>();  // a fresh, empty mailbox
    m_Channel->SetScanning(true);
    StartWorker();
}

void PopupQrCodePanel::StartWorker() {
    Worker worker;
    worker.channel = m_Channel;
    worker.thread = std::thread(RunWorker, m_Channel, MakeDecoder());
    m_Workers.push_back(std::move(worker));
}

void PopupQrCodePanel::StopScan() {
    if (!IsScanning()) return;
    m_Channel->SetScanning(false);
    m_Channel->Clear();
    m_Channel->ClearResult();
    m_Channel.reset();  // the worker keeps its own; nothing more is read from it
    if (engine::CameraTexture* texture = m_WebcamTexture.Get()) texture->Stop();
    if (m_ScanRoutine.IsRunning()) StopRoutine(m_ScanRoutine);
    m_ScanRoutine = engine::RoutineHandle();
}

void PopupQrCodePanel::OnFrame() {
    JoinWorkers(false);
    const std::shared_ptr<QrScanChannel> channel = m_Channel;
    if (!channel) return;
    // The worker may have published its result and returned already.
    // The camera's own frame, shared: nothing is copied on this thread.
    if (engine::CameraTexture* texture = m_WebcamTexture.Get(); texture && channel->scanning() && !channel->HasFrame())
        channel->Post(texture->LatestFrame());
    if (std::optional<std::string> result = channel->TakeResult()) {
        // A copy: the action may display this popup again with a new record.
        const std::shared_ptr<QrCodePopupInfo> info = m_PopupInfo;
        Hide();
        if (info && info->m_OkCallback) info->m_OkCallback(std::move(*result));
    }
}

void PopupQrCodePanel::OnDestroyed() {
    StopScan();
    JoinWorkers(true);
}

void PopupQrCodePanel::JoinWorkers(bool all) {
    for (auto it = m_Workers.begin(); it != m_Workers.end();) {
        if (!all && !it->channel->workerDone()) {
            ++it;
            continue;
        }
        if (all) it->channel->SetScanning(false);
        if (it->thread.joinable()) it->thread.join();
        it = m_Workers.erase(it);
    }
}

}  // namespace Zestrun
