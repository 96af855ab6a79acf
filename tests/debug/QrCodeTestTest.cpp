// The QR scanning test: its statuses (no rear camera, a refused permission,
// an undecodable or wrongly sized frame, a decoded text) with the real
// camera driver and decoder, and a component destroyed while its worker
// decodes (ASan).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "debug/arena/TestQRCode.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/CameraDeviceDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "tests/engine/net/StepUntil.h"
#include "tests/ui/QrCodeFrames.h"

using namespace engine;
using nettest::StepUntil;

namespace {

// Gives the scanning tests an application, a scanner with a text to write to, and a way to wait
// for that text. The tests set the camera driver's devices and permission answer first, then make
// the scanner, start it and feed frames by device name. Frames are decoded on a worker thread, so
// results are awaited by stepping the application and not read at once.
class QrCodeTest : public ::testing::Test {
protected:
    // Replaces the fixture's text pointer, so Shows looks at the label of the scanner made last.
    Zestrun::TestQRCode* Make() {
        GameObject* go = GameObject::Create<RectTransform>("QR");
        text = go->AddComponent<UIText>();
        auto* qr = go->AddComponent<Zestrun::TestQRCode>();
        qr->m_DisplayText = text;
        return qr;
    }
    bool Shows(const std::string& wanted) {
        return StepUntil([&] { return text->text() == wanted; });
    }
    Application app;
    UIText* text = nullptr;
};

TEST_F(QrCodeTest, WithoutARearCameraOrPermissionItSaysSoAndScansNothing) {
    // The flag is true for a front camera, so this list holds no rear one.
    CameraDeviceDriver::SetDevices({{"Selfie", true}});
    Zestrun::TestQRCode* qr = Make();
    qr->StartScan();
    // Read without a step: a missing camera is reported inside StartScan, while the permission
    // answer below is awaited.
    EXPECT_EQ(text->text(), "WebCam Not Available");
    CameraDeviceDriver::SetDevices({{"Selfie", true}, {"Rear", false}});
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Refuse);
    qr->StartScan();
    EXPECT_TRUE(Shows("WebCam Not Ready")) << text->text();
    EXPECT_FALSE(qr->m_IsScanning);
}

TEST_F(QrCodeTest, FramesAreDecodedOrSaidUndecodableAndAWrongSizeIsNeverRead) {
    CameraDeviceDriver::SetDevices({{"Rear", false}});
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    Zestrun::TestQRCode* qr = Make();
    qr->StartScan();
    // load() gives the lambda a plain bool to return; the atomic itself cannot be copied.
    ASSERT_TRUE(StepUntil([&] { return qr->m_IsScanning.load(); }));
    EXPECT_EQ(text->text(), "512;512");
    struct Row {
        int side;
        std::string code;
        std::string shown;
    };
    const Row rows[] = {{512, "ARENA-ROOM-42", "ARENA-ROOM-42"},
                        {512, "", "Cant Decode Colors"},
                        {300, "SHORT", "Cant Decode Colors"}};  // not the stored 512 x 512
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code + " " + std::to_string(r.side));
        // The last two rows expect the same message, so a text left from the row before would pass
        // unnoticed.
        text->SetText("");
        CameraDeviceDriver::SetFrame("Rear", r.side, r.side, qr_frames::Frame(r.side, r.side, r.code));
        EXPECT_TRUE(Shows(r.shown)) << text->text();
    }
    qr->StopScan();
    EXPECT_FALSE(qr->m_IsScanning);
}

// Nothing is asserted after the destruction; a read of freed memory would show under
// AddressSanitizer during the wait. Both orders are tried, with the scan still running and with it
// stopped first.
TEST_F(QrCodeTest, DestroyingTheScanningObjectMidDecodeLeavesTheWorkerNothingFreedToRead) {
    CameraDeviceDriver::SetDevices({{"Rear", false}});
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    for (bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst ? "StopScan, then destroyed" : "destroyed while scanning");
        Zestrun::TestQRCode* qr = Make();
        qr->StartScan();
        ASSERT_TRUE(StepUntil([&] { return qr->m_IsScanning.load(); }));
        CameraDeviceDriver::SetFrame("Rear", 512, 512, qr_frames::Frame(512, 512, "MID-DECODE"));
        Application::StepFrame(0.02);  // the frame goes to the worker
        if (stopFirst) qr->StopScan();
        Object::DestroyImmediate(qr->gameObject());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the worker's next passes
    }
}

}  // namespace
