#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "../ui/PopupFixture.h"
#include "backend/platform/ClipboardManager.h"
#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "foundation/text/TextResLang.h"

namespace {

using engine::AndroidBridge;

class ClipboardManagerTest : public popups_test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_Hub = CommonHub();
        m_Toast = m_Hub->GetToastMessagePanel();
        m_Clipboard = engine::ClipboardStandIn::Install();
    }
    // Frames until the toast shows, at most `limit`; 0 when it never does.
    // Frames take no real time here, so the UI thread's queue is waited out
    // first (tasks run in posting order).
    int FramesUntilToast(int limit) {
        AndroidBridge::RunOnUiThreadAndWait([] {});
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (m_Toast->IsDisplay()) return i;
        }
        return 0;
    }
    static size_t CopyCalls() {
        size_t n = 0;
        for (const auto& call : AndroidBridge::CallsOf(ClipboardManager::PluginClassName))
            n += call.method == "copyTextToClipboard";
        return n;
    }

    PopupPanel* m_Hub = nullptr;
    ToastMessagePanel* m_Toast = nullptr;
    std::shared_ptr<engine::ClipboardStandIn> m_Clipboard;
};

TEST_F(ClipboardManagerTest, ACopyRunsOnTheUiThreadThenToastsOnTheMainThread) {
    ClipboardManager::CopyToClipboard("Hello Kiln!");
    // The copy itself waits for nothing: the UI thread answers, then the next frame shows the toast.
    EXPECT_FALSE(m_Toast->IsDisplay());
    EXPECT_EQ(FramesUntilToast(5), 1);
    EXPECT_EQ(m_Clipboard->text(), "Hello Kiln!");
    EXPECT_EQ(m_Toast->m_Msg->text(), TextResLang::get(TextResGroupEnum::Popup, ClipboardManager::ToastTextIndex));
    const auto calls = AndroidBridge::CallsOf(ClipboardManager::PluginClassName);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, engine::JavaConstructor);  // a new plug-in object per call
    EXPECT_EQ(calls[1].args[0], AndroidBridge::CurrentActivity());
    EXPECT_EQ(AndroidBridge::Describe(calls[1].args[1]), "<text 11 bytes>");  // the text is never printed
    EXPECT_EQ(ClipboardManager::ReadFromClipboard(), "Hello Kiln!");
}

TEST_F(ClipboardManagerTest, ACopyThePluginRefusesShowsNothing) {
    AndroidBridge::SetReturn(ClipboardManager::PluginClassName, "copyTextToClipboard", false);
    ClipboardManager::CopyToClipboard("x");
    EXPECT_EQ(FramesUntilToast(30), 0);

    engine::LogCapture log;
    AndroidBridge::SetFailure(ClipboardManager::PluginClassName, "copyTextToClipboard", "java.lang.SecurityException");
    ClipboardManager::CopyToClipboard("x");
    EXPECT_EQ(FramesUntilToast(30), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "java.lang.SecurityException"), 1);
    EXPECT_FALSE(log.Contains("\"x\""));
}

TEST_F(ClipboardManagerTest, WithoutAnActivityNothingIsCopiedOrRead) {
    AndroidBridge::SetActivity(std::nullopt);
    ClipboardManager::CopyToClipboard("lost");
    EXPECT_EQ(FramesUntilToast(10), 0);
    EXPECT_EQ(CopyCalls(), 0u);
    EXPECT_EQ(ClipboardManager::ReadFromClipboard(), "");
    EXPECT_EQ(m_Clipboard->copies(), 0);
}

TEST_F(ClipboardManagerTest, AMegabyteTextRoundTripsUnchanged) {
    std::string text(1 << 20, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>((i * 131) ^ (i >> 8));
    ClipboardManager::CopyToClipboard(text);
    // The read queues behind the copy on the one UI thread.
    EXPECT_EQ(ClipboardManager::ReadFromClipboard(), text);
}

// Answers the copy late, so the game can end while the UI thread is busy.
class SlowClipboard : public engine::AndroidStandIn {
public:
    engine::JavaValue OnCall(const engine::AndroidCall& call) override {
        if (call.method == "copyTextToClipboard") std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return true;
    }
};

TEST_F(ClipboardManagerTest, ACopyAnsweredAfterTheGameEndedShowsNothing) {
    AndroidBridge::Install(ClipboardManager::PluginClassName, std::make_shared<SlowClipboard>());
    ClipboardManager::CopyToClipboard("late");
    m_App.reset();  // waits for the UI thread; its toast is for an ended run
    m_App = std::make_unique<engine::Application>();
    m_App->AddModule<engine::UIModule>();
    m_Hub = CommonHub();
    m_Toast = m_Hub->GetToastMessagePanel();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FALSE(m_Toast->IsDisplay());
}

}  // namespace
