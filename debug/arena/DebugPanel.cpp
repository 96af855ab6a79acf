/*
 * Formats the realtime client's traffic counters into a panel text once a second. PrintLog reads
 * the client, passes it to TrafficText for the wording, then resets the counters, so the next text
 * covers only what came after.
 */
#include "debug/arena/DebugPanel.h"

#include "engine/core/object/GameObject.h"
#include "foundation/text/CompositeFormat.h"
#include "realtime/client/NetworkManager.h"

BD_REGISTER_TYPE(Zestrun::DebugPanel)

namespace Zestrun {

void DebugPanel::Reflect(engine::TypeBuilder<DebugPanel>& type) {
    type.Base<engine::Component>().Field("m_DebugText", &DebugPanel::m_DebugText);
}

void DebugPanel::OnStarted() { gameObject()->SetActive(false); }

std::string DebugPanel::TrafficText(const NetworkManager& net) {
    // Seconds become whole milliseconds, fraction cut off: 0.0999 gives 99, still cyan, while 0.25
    // gives 250, already red.
    const int ping = static_cast<int>(net.m_ConnectionSpeed * 1000);
    const char* color = ping < 100 ? "cyan" : ping < 250 ? "Yellow" : "Red";
    return CompositeFormat::Format("<color={5}>Send:\t{0}P\t{1}B\nRecv:\t{2}P\t{3}B\nPing:\t\t{4}ms\n</color>",
                                   net.m_PacketSendCount, net.m_PacketSendSize, net.m_PacketRecvCount,
                                   net.m_PacketRecvSize, ping, std::string(color));
}

engine::Routine DebugPanel::PrintLog() {
    co_yield engine::WaitForSeconds{1};
    for (;;) {
        NetworkManager* net = NetworkManager::I();
        if (net) {
            const std::string text = TrafficText(*net);
            if (engine::UIText* t = m_DebugText.Get()) t->SetText(text);
            // Zeroed even when no text is set, so counts do not pile up across passes.
            net->m_PacketSendCount = 0;
            net->m_PacketSendSize = 0;
            net->m_PacketRecvCount = 0;
            net->m_PacketRecvSize = 0;
        }
        co_yield engine::WaitForSeconds{1};
    }
}

}  // namespace Zestrun
