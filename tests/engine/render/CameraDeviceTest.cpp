// Device cameras: the camera permission request and its answers, camera
// textures (devices, play rules, size, frames with their own size), what
// the platform driver refuses, and the ways game code can pull the ground
// from under a camera (destroying its texture or quitting the Application
// from the code that runs when the permission answer arrives).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/AsyncOperation.h"
#include "engine/core/routine/Routine.h"
#include "engine/render/CameraDeviceDriver.h"
#include "engine/render/CameraTexture.h"

using engine::Application;
using engine::CameraDeviceDriver;
using engine::CameraFrame;
using engine::CameraTexture;
using engine::Color32;
using engine::PermissionAnswer;

namespace {

// Both sides are widened before the multiplication, so the product is not computed in int. The
// grey value marks a frame: Filled(4, 3, 10) gives 12 pixels with r = 10, and a later read of r
// tells which frame a pixel came from.
std::vector<Color32> Filled(int w, int h, uint8_t value) {
    return std::vector<Color32>(static_cast<size_t>(w) * static_cast<size_t>(h), Color32(value, value, value, 255));
}

// Drops what StepFrame returns; the quit test calls StepFrame itself where that result matters.
void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Application::StepFrame(1.0 / 60.0);
}

// The order counts: a texture created without a name takes the first entry, "front".
void TwoCameras() { CameraDeviceDriver::SetDevices({{"front", true}, {"back", false}}); }

// Waits for the camera permission, then runs what the test put in `then`.
class PermissionWaiter : public engine::Component {
public:
    // Tests assign this after AddComponent, in one case with the grant already standing, so they
    // rely on the routine not resuming before the next Step. It runs inside the resumed routine,
    // in the middle of a frame.
    std::function<void()> then;  // run once the answer is in
    bool resumed = false;        // the routine came back from the wait
    bool granted = false;        // HasCameraPermission when it did

    void OnStarted() override { StartRoutine(Wait()); }

private:
    engine::Routine Wait() {
        // The routine stays suspended here until the request is done. Without an answer it does
        // not come back, and resumed keeps its false.
        co_yield Application::RequestCameraPermission();
        resumed = true;
        // A snapshot taken at the moment of resuming; an answer changed later shows in
        // HasCameraPermission but not here.
        granted = Application::HasCameraPermission();
        if (then) then();
    }
};

// Completion and grant are separate columns because a refusal also completes the request: done is
// true while granted is false.
struct AnswerCase {
    PermissionAnswer answer;  // the platform's standing answer
    bool done;                // the request completes
    bool granted;             // HasCameraPermission afterwards
};

TEST(CameraDeviceTest, APermissionRequestCompletesOnlyWithAnAnswerAndTheAnswerStands) {
    const AnswerCase cases[] = {
        {PermissionAnswer::Pending, false, false},
        {PermissionAnswer::Grant, true, true},
        {PermissionAnswer::Refuse, true, false},
    };
    for (const AnswerCase& c : cases) {
        // A new Application for each case keeps the previous case's answer and request count out
        // of this one.
        Application app;
        EXPECT_FALSE(Application::HasCameraPermission()) << "nothing is granted before a request";
        auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<PermissionWaiter>();
        CameraDeviceDriver::SetPermissionAnswer(c.answer);
        // Five frames rather than one, so that the pending case has time to complete wrongly if it
        // were going to.
        Step(5);
        EXPECT_EQ(waiter->resumed, c.done) << static_cast<int>(c.answer);
        EXPECT_EQ(waiter->granted, c.granted);
        EXPECT_EQ(Application::HasCameraPermission(), c.granted);
        // Five frames of waiting still count as one request: waiting on it does not ask again.
        EXPECT_EQ(engine::PlatformPermissions::cameraRequestCount(), 1);
    }
}

TEST(CameraDeviceTest, APendingRequestWaitsForALateAnswerAndARefusalTakesAGrantBack) {
    Application app;
    auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<PermissionWaiter>();
    // No answer has been set in this run, which behaves like Pending however many frames pass.
    Step(10);
    EXPECT_FALSE(waiter->resumed);
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    Step();
    EXPECT_TRUE(waiter->resumed);
    EXPECT_TRUE(Application::HasCameraPermission());
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Refuse);
    // Checked without a Step in between: the refusal takes effect at once, even though no new
    // request was made.
    EXPECT_FALSE(Application::HasCameraPermission());
}

TEST(CameraDeviceTest, ARequestThatOutlivesItsApplicationEndsRefusedAndTouchesNothingOfTheNext) {
    // Declared outside the inner block so that this handle keeps the operation alive after the
    // first Application is gone.
    std::shared_ptr<engine::AsyncOperation> request;
    {
        Application first;
        request = Application::RequestCameraPermission();
        EXPECT_FALSE(request->isDone());
    }
    Application second;
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    // Done because its own Application ended. The grant set just above belongs to the second run,
    // in which nobody has asked yet, so the permission stays false there.
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(Application::HasCameraPermission()) << "the old request must not take the new run's answer";
}

TEST(CameraDeviceTest, ATextureOpensAListedDeviceAndPlaysOnlyWithThePermission) {
    Application app;
    TwoCameras();
    ASSERT_EQ(CameraTexture::devices().size(), 2u);
    EXPECT_EQ(CameraTexture::Create()->deviceName(), "front") << "no name: the first listed device";

    engine::LogCapture log;
    CameraTexture* back = CameraTexture::Create("back");
    // Playing without the permission does not throw. It logs one error and leaves the texture
    // stopped, and the same texture can be played later once the grant is in.
    back->Play();
    EXPECT_FALSE(back->isPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no permission"), 1);

    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    // With a grant already standing, the request completes without a frame being stepped, so Play
    // can follow directly.
    Application::RequestCameraPermission()->isDone();
    // Creating a texture for an unlisted device succeeds; the name is held against the device list
    // when it is played.
    CameraTexture* missing = CameraTexture::Create("side");
    missing->Play();
    EXPECT_FALSE(missing->isPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no camera named \"side\""), 1);

    back->Play();
    EXPECT_TRUE(back->isPlaying());
    back->Stop();
    EXPECT_FALSE(back->isPlaying());
}

// Starts each test with two devices listed and the permission already granted, so that a Play on a
// listed device succeeds without further setup.
class GrantedCameras : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the driver calls because devices and answers belong to the running
        // Application.
        m_App = std::make_unique<Application>();
        TwoCameras();
        CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // without its permission.
        ASSERT_TRUE(Application::RequestCameraPermission()->isDone());
    }
    std::unique_ptr<Application> m_App;
};

TEST_F(GrantedCameras, SizeIsTheRequestedOneUntilAFrameAndThenEachFramesOwn) {
    CameraTexture* sized = CameraTexture::Create("back", 320, 200);
    sized->Play();
    EXPECT_EQ(sized->width(), 320);
    EXPECT_EQ(sized->height(), 200);
    CameraTexture* plain = CameraTexture::Create("back");
    plain->Play();
    EXPECT_EQ(plain->width(), CameraTexture::kDefaultWidth);
    EXPECT_EQ(plain->height(), CameraTexture::kDefaultHeight);
    CameraFrame frame;
    EXPECT_FALSE(plain->CopyFrame(frame)) << "no frame delivered yet";
    EXPECT_FALSE(plain->LatestFrame());

    // Frames are delivered by device name, so this one call changes the size of both textures
    // playing "back". Neither the requested 320 x 200 nor the default size survives a real frame.
    CameraDeviceDriver::SetFrame("back", 4, 3, Filled(4, 3, 10));
    for (CameraTexture* t : {sized, plain}) {
        EXPECT_EQ(t->width(), 4);
        EXPECT_EQ(t->height(), 3);
    }
    ASSERT_TRUE(plain->CopyFrame(frame));
    EXPECT_EQ(frame.width, 4);
    EXPECT_EQ(frame.pixels.size(), 12u);
    // Unlike CopyFrame above, this hands out a shared frame instead of filling the caller's own.
    // The test holds one of each to see what the next delivery does to them.
    const std::shared_ptr<const CameraFrame> shared = plain->LatestFrame();
    ASSERT_TRUE(shared);

    // The camera changes size: the copy taken before, and the shared frame
    // handed out before, keep their own size and pixels.
    CameraDeviceDriver::SetFrame("back", 2, 2, Filled(2, 2, 20));
    EXPECT_EQ(frame.width, 4);
    EXPECT_EQ(frame.pixels.size(), 12u);
    EXPECT_EQ(shared->width, 4);
    EXPECT_EQ(shared->height, 3);
    ASSERT_EQ(shared->pixels.size(), 12u);
    // Still 10, from the first frame: a new delivery must not write into a frame that somebody
    // holds.
    EXPECT_EQ(shared->pixels[0].r, 10);
    ASSERT_TRUE(sized->LatestFrame());
    EXPECT_EQ(sized->LatestFrame()->width, 2) << "every texture of the device hands out its latest frame";
    // Fills the same object again, and its pixel list must shrink from 12 to 4 instead of keeping
    // a tail of the old frame.
    ASSERT_TRUE(plain->CopyFrame(frame));
    EXPECT_EQ(frame.width, 2);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(frame.pixels.size(), 4u);
    EXPECT_EQ(frame.pixels[0].r, 20);
    EXPECT_EQ(plain->width(), 2);

    // A stopped texture keeps its size and hands out nothing.
    plain->Stop();
    EXPECT_FALSE(plain->CopyFrame(frame));
    EXPECT_FALSE(plain->LatestFrame());
    CameraDeviceDriver::SetFrame("back", 8, 8, Filled(8, 8, 30));
    // The 8 x 8 frame went to the device after this texture stopped, so its width stays at the 2
    // of the last frame it played.
    EXPECT_EQ(plain->width(), 2);
    // Counts deliveries, not textures reached: 4 x 3, 2 x 2 and 8 x 8 make three, though two
    // textures shared the first two.
    EXPECT_EQ(CameraDeviceDriver::frameCount(), 3);
}

TEST_F(GrantedCameras, TheDriverRefusesFramesThatDoNotDescribeThemselves) {
    struct Bad {
        const char* device;
        int w, h;
        // Given apart from w and h so that a row can contradict itself: 4 x 4 needs 16 pixels, and
        // 15 and 17 miss that by one on either side.
        size_t pixels;
        const char* why;
    };
    const Bad cases[] = {
        {"side", 2, 2, 4, "no camera named"},
        {"back", 0, 2, 0, "at least 1 x 1"},
        {"back", 2, -1, 0, "at least 1 x 1"},
        {"back", 4, 4, 15, "needs as many pixels, not 15"},
        {"back", 4, 4, 17, "needs as many pixels, not 17"},
    };
    CameraTexture* t = CameraTexture::Create("back");
    t->Play();
    for (const Bad& c : cases) {
        try {
            CameraDeviceDriver::SetFrame(c.device, c.w, c.h, std::vector<Color32>(c.pixels));
            // Reached when SetFrame did not throw. The failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << c.why;
        } catch (const ArgumentException& e) {
            // Matches a piece of the message, which proves that the frame was refused for the
            // intended reason and not by some other check.
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(t->width(), CameraTexture::kDefaultWidth) << "a refused frame changes nothing";
    EXPECT_EQ(CameraDeviceDriver::frameCount(), 0);
}

TEST_F(GrantedCameras, ADeviceThatGoesAwayStopsItsTextures) {
    CameraTexture* t = CameraTexture::Create("back");
    t->Play();
    CameraDeviceDriver::SetFrame("back", 2, 2, Filled(2, 2, 1));
    // The new list replaces the old one entirely. "back" is missing from it, so its texture stops
    // right here, without a frame being stepped.
    CameraDeviceDriver::SetDevices({{"front", true}});
    EXPECT_FALSE(t->isPlaying());
    CameraFrame frame;
    EXPECT_FALSE(t->CopyFrame(frame));
    EXPECT_FALSE(t->LatestFrame());
}

// Reviewer's probes: the texture destroyed, or the whole Application quit,
// from the code that runs when the permission answer comes in.
TEST(CameraDeviceTest, DestroyingAPlayingTextureWhenThePermissionArrivesLeavesNoDanglingPlayer) {
    Application app;
    TwoCameras();
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    ASSERT_TRUE(Application::RequestCameraPermission()->isDone());
    CameraTexture* t = CameraTexture::Create("back");
    t->Play();
    auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<PermissionWaiter>();
    waiter->then = [t] { engine::Object::Destroy(t); };
    Step(2);
    // The destruction happens in the callback, so without a resumed routine the checks below would
    // be testing a live texture.
    ASSERT_TRUE(waiter->resumed);
    EXPECT_FALSE(t->isPlaying());
    CameraDeviceDriver::SetFrame("back", 3, 3, Filled(3, 3, 5));  // walks the players: the dead one is skipped
    CameraFrame frame;
    EXPECT_FALSE(t->CopyFrame(frame));
    EXPECT_FALSE(t->LatestFrame());
    Step();
}

TEST(CameraDeviceTest, QuittingFromThePermissionAnswerEndsTheRunCleanly) {
    // Held by pointer so that the test can end this run halfway and start another one.
    auto app = std::make_unique<Application>();
    TwoCameras();
    CameraTexture* t = CameraTexture::Create("back");
    auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<PermissionWaiter>();
    // By the time this runs the permission is in, so Play comes before Quit within the same frame,
    // and the run ends with a texture that was just started.
    waiter->then = [t] {
        t->Play();
        Application::Quit();
    };
    CameraDeviceDriver::SetPermissionAnswer(PermissionAnswer::Grant);
    Step(2);
    EXPECT_TRUE(Application::hasQuit());
    // After a quit, StepFrame reports false, which tells a main loop to stop.
    EXPECT_FALSE(Application::StepFrame(1.0 / 60.0));
    // The old run is gone before the next one is built, so the checks below see what a new
    // Application starts with.
    app.reset();
    Application next;
    EXPECT_TRUE(CameraTexture::devices().empty()) << "cameras belong to the run that set them";
    EXPECT_FALSE(Application::HasCameraPermission());
}

}  // namespace
