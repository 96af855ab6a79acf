/*
 * Decodes QR codes from live camera frames off the main thread. StartScan runs a routine that
 * brings up the camera and, last, the worker; OnFrame then copies in a frame whenever m_ColorData
 * is empty and shows any text that came back, while DecodeQR turns the frame into text and empties
 * it to ask for the next.
 */
#include "debug/arena/TestQRCode.h"

// ZXing 1.4 gives text() as UTF-8 only with this set (and warns otherwise).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <chrono>
#include <exception>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::TestQRCode)

namespace Zestrun {

void TestQRCode::Reflect(engine::TypeBuilder<TestQRCode>& type) {
    type.Base<engine::Component>()
        .Field("m_CameraTexture", &TestQRCode::m_CameraTexture)
        .Field("m_DisplayText", &TestQRCode::m_DisplayText);
}

// Destroying a std::thread that is still joinable terminates the program, so the worker is ended
// here too.
TestQRCode::~TestQRCode() { EndWorker(); }

void TestQRCode::ClearLog() { ShowLog(""); }

void TestQRCode::ShowLog(const std::string& text) {
    if (engine::UIText* t = m_DisplayText.Get()) t->SetText(text);
}

void TestQRCode::StartScan() {
    if (m_IsScanning) return;
    // m_IsScanning rises only at the routine's end, so a second call during the permission wait
    // gets past the check above; stopping the earlier routine keeps just one.
    StopRoutine(m_ScanRoutine);
    m_ScanRoutine = StartRoutine(StartRoutineBody());
}

engine::Routine TestQRCode::StartRoutineBody() {
    ClearLog();
    ShowLog("IsWebCamAvailable");
    const engine::CameraDevice* rear = nullptr;
    for (const engine::CameraDevice& d : engine::CameraTexture::devices())
        if (!d.isFrontFacing) {
            rear = &d;
            break;
        }
    if (!rear) {
        ShowLog("WebCam Not Available");
        co_return;
    }
    // Copied before the wait, so nothing after it relies on the pointer into the device list.
    const std::string device = rear->name;
    ShowLog("RequestUserAuthorization");
    co_yield engine::Application::RequestCameraPermission();
    if (!engine::Application::HasCameraPermission()) {
        ShowLog("WebCam Not Ready");
        co_return;
    }
    engine::CameraTexture* camera = engine::CameraTexture::Create(device, kCamSize, kCamSize);
    m_WebcamTexture = camera;
    if (engine::RawImage* image = m_CameraTexture.Get()) image->SetTexture(camera);
    camera->Play();
    m_CamWidth = camera->width();
    m_CamHeight = camera->height();
    ShowLog(std::to_string(m_CamWidth) + ";" + std::to_string(m_CamHeight));
    m_ColorData.clear();
    // Set before the thread starts: DecodeQR loops only while the flag is up and would otherwise
    // end at once.
    m_IsScanning = true;
    m_QrThread = std::thread([this] { DecodeQR(); });
}

void TestQRCode::OnFrame() {
    if (!m_IsScanning) return;
    std::optional<std::string> result;
    {
        std::lock_guard lock(m_Lock);
        if (m_ColorData.empty() && m_WebcamTexture) {
            if (auto frame = m_WebcamTexture->LatestFrame()) m_ColorData = frame->pixels;
        }
        // Swapping takes the text and leaves m_Result empty, so each text is shown once, after the
        // lock is released.
        result.swap(m_Result);
    }
    if (result) ShowLog(*result);
}

std::string TestQRCode::DecodeFrame(const std::vector<engine::Color32>& pixels, int width, int height) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryRotate(false);  // ZXing 1.4 has no inverted-image search to switch off
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0, h = height > 0 ? static_cast<size_t>(height) : 0;
    // A 512 x 512 frame must hold exactly 262144 pixels; a zero or negative side is refused as
    // well.
    if (w == 0 || h == 0 || pixels.size() != w * h) return kUndecodable;
    try {
        // Rows run from the bottom: the view starts at the last row and steps back.
        const int rowBytes = static_cast<int>(w) * 4;
        const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
        // For 512 x 512, rowBytes is 2048 and the view starts at byte 511 * 2048 = 1046528,
        // stepping back 2048 a row.
        const ZXing::ImageView view(bytes + (h - 1) * static_cast<size_t>(rowBytes), static_cast<int>(w),
                                    static_cast<int>(h), ZXing::ImageFormat::RGBX, -rowBytes);
        const ZXing::Result r = ZXing::ReadBarcode(view, hints);
        if (r.isValid()) return r.text();
    } catch (const std::exception& e) {
        // Caught here because an exception leaving the worker's thread function would terminate
        // the program.
        engine::Log::Error(std::string("TestQRCode: the decoder failed: ") + e.what());
    }
    return kUndecodable;
}

void TestQRCode::DecodeQR() {
    while (m_IsScanning) {
        bool present;
        {
            std::lock_guard lock(m_Lock);
            present = !m_ColorData.empty();
        }
        if (present) {
            // The main thread leaves a present frame alone until it is emptied.
            std::string text = DecodeFrame(m_ColorData, m_CamWidth, m_CamHeight);
            std::lock_guard lock(m_Lock);
            m_Result = std::move(text);
            m_ColorData.clear();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Clears the flag under the lock and joins the worker (it sleeps 10 ms a
// pass, so the join is short): no pass of it can run after this returns.
void TestQRCode::EndWorker() {
    {
        std::lock_guard lock(m_Lock);
        m_IsScanning = false;
        m_ColorData.clear();
    }
    // Joined after the lock is released, since the worker takes m_Lock to finish its pass and
    // would otherwise deadlock with this call. The joinable check lets this run again after an
    // earlier join.
    if (m_QrThread.joinable()) m_QrThread.join();
}

void TestQRCode::StopScan() {
    if (!m_IsScanning) return;
    EndWorker();
    // The camera stops only once the worker has been joined.
    if (engine::CameraTexture* camera = m_WebcamTexture.Get()) camera->Stop();
}

void TestQRCode::OnDestroyed() { EndWorker(); }

}  // namespace Zestrun
