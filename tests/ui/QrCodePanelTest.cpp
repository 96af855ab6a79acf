// The arena's QR scanner through the fake camera: a generated code decoded
// once, cancel, no back camera, a refused or late permission, a stop while
// a decode runs (its result is dropped), a camera that changes size
// mid-scan, the camera's own frame read uncopied, a decoder that throws,
// and the Application ending under a running worker.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ArenaPopupFixture.h"
#include "QrCodeFrames.h"
#include "engine/core/app/Log.h"
#include "engine/render/CameraDeviceDriver.h"

// A scanner whose next worker gets the decoder the test gives it (reflected,
// so that the hub's copy is one too).
class ProbeScanner : public Zestrun::PopupQrCodePanel {
    BD_REFLECT_OBJECT(ProbeScanner)
public:
    std::unique_ptr<Zestrun::QrDecoder> next;  // handed to the next worker, then the real one
protected:
    std::unique_ptr<Zestrun::QrDecoder> MakeDecoder() override {
        if (next) return std::move(next);
        return PopupQrCodePanel::MakeDecoder();
    }
};
BD_REGISTER_TYPE(ProbeScanner)
void ProbeScanner::Reflect(engine::TypeBuilder<ProbeScanner>& type) { type.Base<Zestrun::PopupQrCodePanel>(); }

namespace popups_test {
namespace {

using engine::CameraDeviceDriver;
using engine::LogLevel;
using engine::PermissionAnswer;
using Zestrun::PopupQrCodePanel;

constexpr const char* kSecret = "gift-7Q2K-secret";

// A decoder that, on its first call, says it has started and then waits
// (up to a bound, so that nothing can hang) until the test lets it go, and
// then reports `text`.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;

    void Release() {
        std::lock_guard g(lock);
        released = true;
        changed.notify_all();
    }
    bool WaitEntered(std::chrono::milliseconds limit) {
        std::unique_lock g(lock);
        return changed.wait_for(g, limit, [&] { return entered; });
    }
};

class GateDecoder : public Zestrun::QrDecoder {
public:
    GateDecoder(std::shared_ptr<Gate> gate, std::string text) : m_Gate(std::move(gate)), m_Text(std::move(text)) {}
    std::optional<std::string> Decode(const engine::CameraFrame&) const override {
        std::unique_lock g(m_Gate->lock);
        m_Gate->entered = true;
        m_Gate->changed.notify_all();
        m_Gate->changed.wait_for(g, std::chrono::seconds(2), [&] { return m_Gate->released; });
        return m_Text;
    }

private:
    std::shared_ptr<Gate> m_Gate;
    std::string m_Text;
};

// A decoder that notes the frame it is given, holds it (as GateDecoder
// does) and notes, when let go, whether the frame stayed as it was.
struct Held : Gate {
    const engine::Color32* seen = nullptr;  // the pixels the decoder was given
    bool intact = false;                    // the frame kept its size and pixels
};

class HoldingDecoder : public Zestrun::QrDecoder {
public:
    explicit HoldingDecoder(std::shared_ptr<Held> held) : m_Held(std::move(held)) {}
    std::optional<std::string> Decode(const engine::CameraFrame& frame) const override {
        const engine::CameraFrame before = frame;
        std::unique_lock g(m_Held->lock);
        m_Held->seen = frame.pixels.data();
        m_Held->entered = true;
        m_Held->changed.notify_all();
        m_Held->changed.wait_for(g, std::chrono::seconds(2), [&] { return m_Held->released; });
        m_Held->intact = frame.width == before.width && frame.height == before.height && frame.pixels == before.pixels;
        return "held";
    }

private:
    std::shared_ptr<Held> m_Held;
};

class ThrowOnceDecoder : public Zestrun::QrDecoder {
public:
    std::optional<std::string> Decode(const engine::CameraFrame& frame) const override {
        if (!m_Thrown.exchange(true)) throw std::runtime_error("damaged frame");
        return Zestrun::QrDecoder::Decode(frame);
    }

private:
    mutable std::atomic<bool> m_Thrown{false};
};

class QrScannerTest : public ArenaPopupFixture {
protected:
    void SetUp() override {
        ArenaPopupFixture::SetUp();
        CameraDeviceDriver::SetDevices({{"selfie", true}, {"rear", false}});
        CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    }

    ProbeScanner* Scanner() {
        m_Hub = ArenaHub({ArenaScannerTemplate<ProbeScanner>()});
        return dynamic_cast<ProbeScanner*>(m_Hub->GetQrCodePanel());
    }

    PopupQrCodePanel* Show() {
        return m_Hub->ShowQrCodePanel(Zestrun::PopupBasePanel::TextAction([this](std::string t) { m_Texts.push_back(t); }),
                                      Zestrun::PopupBasePanel::Action([this] { ++m_Cancels; }));
    }

    // Steps frames (the camera delivering `frame` before each) until `done`
    // or about five seconds of wall time.
    template <class Done>
    bool Run(const std::vector<engine::Color32>& frame, int width, int height, Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            CameraDeviceDriver::SetFrame("rear", width, height, frame);
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    Zestrun::PopupPanel* m_Hub = nullptr;
    std::vector<std::string> m_Texts;  // what the OK action received
    int m_Cancels = 0;                 // cancel action runs
};

TEST_F(QrScannerTest, AGeneratedCodeIsDecodedOnceAndNeverLogged) {
    engine::LogCapture log;
    ProbeScanner* scanner = Scanner();
    ASSERT_EQ(scanner->GetFirstBackCameraIndex(), 1);
    ASSERT_EQ(Show(), scanner);
    const auto frame = qr_frames::Frame(640, 480, kSecret);
    ASSERT_TRUE(Run(frame, 640, 480, [&] { return !m_Texts.empty(); }));
    EXPECT_EQ(m_Texts, std::vector<std::string>{kSecret});
    EXPECT_FALSE(scanner->IsDisplay());
    EXPECT_FALSE(scanner->IsScanning());
    EXPECT_EQ(scanner->m_CamWidth, 640);
    EXPECT_EQ(scanner->m_CamHeight, 480);
    ASSERT_TRUE(scanner->m_WebcamTexture);
    EXPECT_FALSE(scanner->m_WebcamTexture->isPlaying()) << "hiding stops the camera";
    EXPECT_EQ(scanner->m_CameraTexture->texture(), scanner->m_WebcamTexture.Get());
    Run(frame, 640, 480, [n = 0]() mutable { return ++n > 60; });  // frames keep coming for a while
    EXPECT_EQ(m_Texts.size(), 1u) << "decoded once";
    EXPECT_EQ(m_Cancels, 0);
    for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find(kSecret), std::string::npos) << e.text;
}

TEST_F(QrScannerTest, CancelRunsTheCancelActionAndEndsTheScan) {
    ProbeScanner* scanner = Scanner();
    Show();
    const auto blank = qr_frames::Frame(64, 48, "");
    ASSERT_TRUE(Run(blank, 64, 48, [&] { return scanner->IsScanning(); }));
    scanner->OnBtnCancel();
    EXPECT_EQ(m_Cancels, 1);
    EXPECT_FALSE(scanner->IsDisplay());
    EXPECT_FALSE(scanner->IsScanning());
    const auto code = qr_frames::Frame(200, 200, kSecret);
    Run(code, 200, 200, [n = 0]() mutable { return ++n > 60; });
    EXPECT_TRUE(m_Texts.empty());
}

TEST_F(QrScannerTest, WithoutABackCameraNothingOpensAndNothingIsAsked) {
    const std::vector<std::vector<engine::CameraDevice>> layouts = {{}, {{"selfie", true}}};
    for (const auto& devices : layouts) {
        CameraDeviceDriver::SetDevices(devices);
        ProbeScanner* scanner = Scanner();
        EXPECT_EQ(scanner->GetFirstBackCameraIndex(), -1);
        EXPECT_EQ(Show(), scanner);
        EXPECT_FALSE(scanner->IsDisplay());
        Step(5);
        EXPECT_EQ(engine::PlatformPermissions::cameraRequestCount(), 0);
        EXPECT_TRUE(m_Texts.empty());
        EXPECT_EQ(m_Cancels, 0);
        engine::Object::DestroyImmediate(m_Hub->gameObject());
    }
}

TEST_F(QrScannerTest, ARefusedPermissionShowsNoPictureAndScansNothing) {
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Refuse);
    ProbeScanner* scanner = Scanner();
    Show();
    Step(10);
    EXPECT_TRUE(scanner->IsDisplay()) << "it stays open until cancelled";
    EXPECT_FALSE(scanner->IsScanning());
    EXPECT_FALSE(scanner->m_WebcamTexture);
    EXPECT_EQ(scanner->workerCount(), 0u);
    scanner->OnBtnCancel();
    EXPECT_EQ(m_Cancels, 1);
}

TEST_F(QrScannerTest, HidingWhileThePermissionIsPendingOpensNoCameraLater) {
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Pending);
    ProbeScanner* scanner = Scanner();
    Show();
    Step(3);
    scanner->Hide();
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    Step(5);
    EXPECT_FALSE(scanner->m_WebcamTexture);
    EXPECT_EQ(scanner->workerCount(), 0u);
}

// A decode running when the scan stops: its result belongs to the stopped
// scan and is dropped, also once a new scan runs.
TEST_F(QrScannerTest, AResultFoundAfterTheStopIsNeverDelivered) {
    ProbeScanner* scanner = Scanner();
    auto gate = std::make_shared<Gate>();
    scanner->next = std::make_unique<GateDecoder>(gate, "late");
    Show();
    const auto blank = qr_frames::Frame(64, 48, "");
    ASSERT_TRUE(Run(blank, 64, 48, [&] {
        std::lock_guard g(gate->lock);
        return gate->entered;
    }));
    scanner->Hide();  // the worker is inside its decode
    gate->Release();
    Show();  // a new scan with a new worker and channel
    Run(blank, 64, 48, [n = 0]() mutable { return ++n > 60; });
    EXPECT_TRUE(m_Texts.empty()) << "the stopped scan's text reached the new one";
    EXPECT_TRUE(scanner->IsScanning());
    EXPECT_EQ(scanner->workerCount(), 1u) << "the stopped worker was joined once it returned";
}

// Frames carry their own size: a camera that shrinks mid-scan never makes
// the decoder read the small frame with the size the scan started with.
TEST_F(QrScannerTest, ACameraThatChangesSizeMidScanIsReadAtEachFramesSize) {
    ProbeScanner* scanner = Scanner();
    Show();
    const auto big = qr_frames::Frame(640, 480, "");
    ASSERT_TRUE(Run(big, 640, 480, [&] { return scanner->IsScanning(); }));
    Run(big, 640, 480, [n = 0]() mutable { return ++n > 5; });
    EXPECT_EQ(scanner->m_CamWidth, 640);
    const auto small = qr_frames::Frame(160, 120, kSecret, 3);
    ASSERT_TRUE(Run(small, 160, 120, [&] { return !m_Texts.empty(); }));
    EXPECT_EQ(m_Texts, std::vector<std::string>{kSecret});
}

// The main thread copies no picture: the worker reads the camera's own
// frame, and the camera's later frames, of another size, leave it as it was.
TEST_F(QrScannerTest, TheWorkerReadsTheCamerasOwnFrameWhichLaterFramesLeaveAlone) {
    ProbeScanner* scanner = Scanner();
    auto held = std::make_shared<Held>();
    scanner->next = std::make_unique<HoldingDecoder>(held);
    Show();
    CameraDeviceDriver::SetFrame("rear", 64, 48, qr_frames::Frame(64, 48, ""));
    for (int i = 0; i < 500 && !held->WaitEntered(std::chrono::milliseconds(10)); ++i) Step();
    ASSERT_TRUE(held->WaitEntered(std::chrono::milliseconds(0))) << "the worker never decoded";
    ASSERT_TRUE(scanner->m_WebcamTexture->LatestFrame());
    {
        std::lock_guard g(held->lock);
        EXPECT_EQ(held->seen, scanner->m_WebcamTexture->LatestFrame()->pixels.data()) << "the frame was copied";
    }
    const auto later = qr_frames::Frame(32, 24, kSecret, 1);
    Run(later, 32, 24, [n = 0]() mutable { return ++n > 5; });
    held->Release();
    ASSERT_TRUE(Run(later, 32, 24, [&] { return !m_Texts.empty(); }));
    EXPECT_EQ(m_Texts, std::vector<std::string>{"held"});
    std::lock_guard g(held->lock);
    EXPECT_TRUE(held->intact) << "the frame under decode changed";
}

TEST_F(QrScannerTest, ADecoderExceptionIsLoggedAndTheNextFrameIsTried) {
    engine::LogCapture log;
    ProbeScanner* scanner = Scanner();
    scanner->next = std::make_unique<ThrowOnceDecoder>();
    Show();
    const auto code = qr_frames::Frame(200, 200, kSecret);
    ASSERT_TRUE(Run(code, 200, 200, [&] { return !m_Texts.empty(); }));
    EXPECT_EQ(log.Count(LogLevel::Error, "damaged frame"), 1);
    EXPECT_EQ(m_Texts.size(), 1u);
}

// The Application ends while a worker is inside a decode: ending waits for
// it, and nothing it finds reaches anyone.
TEST_F(QrScannerTest, EndingTheApplicationUnderARunningDecodeWaitsForTheWorker) {
    ProbeScanner* scanner = Scanner();
    auto gate = std::make_shared<Gate>();
    scanner->next = std::make_unique<GateDecoder>(gate, "after the end");
    Show();
    const auto blank = qr_frames::Frame(64, 48, "");
    ASSERT_TRUE(Run(blank, 64, 48, [&] {
        std::lock_guard g(gate->lock);
        return gate->entered;
    }));
    std::thread releaser([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate->Release();
    });
    m_App.reset();
    releaser.join();
    EXPECT_TRUE(m_Texts.empty());
    m_App = std::make_unique<engine::Application>();
}

TEST_F(QrScannerTest, QuittingFromTheOkActionEndsTheRunCleanly) {
    ProbeScanner* scanner = Scanner();
    m_Hub->ShowQrCodePanel(Zestrun::PopupBasePanel::TextAction([this](std::string t) {
                               m_Texts.push_back(t);
                               engine::Application::Quit();
                           }),
                           {});
    const auto code = qr_frames::Frame(200, 200, kSecret);
    ASSERT_TRUE(Run(code, 200, 200, [&] { return !m_Texts.empty(); }));
    EXPECT_TRUE(engine::Application::hasQuit());
    (void)scanner;
}

// What game code may do to a running scanner: destroy its camera texture,
// destroy the scanner from its own OK action, or destroy it while the
// permission is still pending. Each ends without a stray worker or read.
TEST_F(QrScannerTest, TheScannerSurvivesWhatItsCallersDoToIt) {
    const auto code = qr_frames::Frame(200, 200, kSecret);
    {
        ProbeScanner* scanner = Scanner();
        Show();
        const auto blank = qr_frames::Frame(200, 200, "");
        ASSERT_TRUE(Run(blank, 200, 200, [&] { return scanner->IsScanning(); }));
        engine::Object::Destroy(scanner->m_WebcamTexture.Get());
        Run(code, 200, 200, [n = 0]() mutable { return ++n > 30; });
        EXPECT_TRUE(m_Texts.empty()) << "no picture is copied from a destroyed camera";
        scanner->Hide();
        EXPECT_FALSE(scanner->IsScanning());
        engine::Object::DestroyImmediate(m_Hub->gameObject());
    }
    {
        m_Texts.clear();
        ProbeScanner* scanner = Scanner();
        engine::GameObject* hubObject = m_Hub->gameObject();
        m_Hub->ShowQrCodePanel(Zestrun::PopupBasePanel::TextAction([this, hubObject](std::string t) {
                                   m_Texts.push_back(t);
                                   engine::Object::Destroy(hubObject);
                               }),
                               {});
        ASSERT_TRUE(Run(code, 200, 200, [&] { return !m_Texts.empty(); }));
        Step();
        EXPECT_EQ(m_Texts.size(), 1u);
        (void)scanner;
    }
    {
        CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Pending);
        Scanner();
        Show();
        Step(2);
        engine::Object::DestroyImmediate(m_Hub->gameObject());
        CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
        Step(3);
    }
}

// The running camera is the scanner's own: unloading unused assets while it
// scans (here with no picture shown to hold the texture) leaves it running.
TEST_F(QrScannerTest, UnloadingUnusedAssetsMidScanKeepsTheCamera) {
    ProbeScanner* scanner = Scanner();
    scanner->m_CameraTexture = engine::Ref<engine::RawImage>();
    Show();
    const auto blank = qr_frames::Frame(200, 200, "");
    ASSERT_TRUE(Run(blank, 200, 200, [&] { return scanner->IsScanning(); }));
    engine::Resources::UnloadUnusedAssets();
    Step(2);
    EXPECT_TRUE(scanner->m_WebcamTexture) << "the camera texture was unloaded under the scan";
    const auto code = qr_frames::Frame(200, 200, kSecret);
    ASSERT_TRUE(Run(code, 200, 200, [&] { return !m_Texts.empty(); }));
}

TEST_F(QrScannerTest, ShowQrCodePanelOnAnotherClassIsAnError) {
    engine::LogCapture log;
    m_Hub = ArenaHub({Template<Zestrun::NamePanel>("QrCodePanel")});
    EXPECT_EQ(Show(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "ShowQrCodePanel needs a PopupQrCodePanel"), 1);
    EXPECT_FALSE(m_Hub->GetQrCodePanel()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace popups_test
