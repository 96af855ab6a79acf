// The arena's traffic panel: its text and colour by ping, per-second counts
// zeroed after each display, and hiding itself before the first frame.

#include <gtest/gtest.h>

#include <string>

#include "debug/arena/DebugPanel.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "realtime/client/NetworkManager.h"

using namespace engine;

namespace {

// Sets the network manager's counters by hand and reads them back through the panel. The first
// part calls the text function directly for pings around the colour limits. The second runs the
// panel's routine by stepped frames, and its first display still shows the counts left by the last
// row.
TEST(TrafficPanel, ThePingPicksTheColourAndTheCountsArePerSecond) {
    Application app;
    Zestrun::NetworkManager* net = Zestrun::NetworkManager::I();
    ASSERT_NE(net, nullptr);
    struct Row {
        float speed;
        const char* ping;
        const char* color;
    };
    // The speed is in seconds and the milliseconds are cut, not rounded: 0.0995 gives 99. Cyan
    // ends below 100 and yellow below 250.
    for (const Row& r : {Row{0.0995f, "99", "cyan"}, Row{0.1f, "100", "Yellow"}, Row{0.2499f, "249", "Yellow"},
                         Row{0.25f, "250", "Red"}, Row{0, "0", "cyan"}}) {
        SCOPED_TRACE(r.ping);
        net->m_ConnectionSpeed = r.speed;
        net->m_PacketSendCount = 3;
        net->m_PacketSendSize = 120;
        net->m_PacketRecvCount = 4;
        net->m_PacketRecvSize = 96;
        EXPECT_EQ(Zestrun::DebugPanel::TrafficText(*net),
                  std::string("<color=") + r.color + ">Send:\t3P\t120B\nRecv:\t4P\t96B\nPing:\t\t" + r.ping +
                      "ms\n</color>");
    }
    GameObject* go = GameObject::Create<RectTransform>("Panel");
    auto* text = go->AddComponent<UIText>();
    auto* panel = go->AddComponent<Zestrun::DebugPanel>();
    panel->m_DebugText = text;
    Application::StepFrame(0.02);
    EXPECT_FALSE(go->activeSelf()) << "the panel starts hidden";
    // The first frame hid the panel, so it is shown again before its routine is started.
    go->SetActive(true);
    panel->StartRoutine(panel->PrintLog());
    // 49 steps of 0.02 s make 0.98 s; the fiftieth completes the second.
    for (int i = 0; i < 49; ++i) Application::StepFrame(0.02);
    EXPECT_EQ(text->text(), "") << "the first display waits a second";
    Application::StepFrame(0.02);
    EXPECT_NE(text->text().find("Send:\t3P\t120B"), std::string::npos) << text->text();
    EXPECT_EQ(net->m_PacketSendCount, 0);
    EXPECT_EQ(net->m_PacketRecvSize, 0);
    // Only this count is set again, so the zeros expected for the others come from the reset after
    // the first display.
    net->m_PacketSendCount = 7;
    for (int i = 0; i < 50; ++i) Application::StepFrame(0.02);
    EXPECT_NE(text->text().find("Send:\t7P\t0B\nRecv:\t0P\t0B"), std::string::npos) << text->text();
}

}  // namespace
