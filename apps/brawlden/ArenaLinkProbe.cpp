#include "ArenaLinkProbe.h"

#include <cstdio>

#include "engine/core/app/Log.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"

BD_REGISTER_TYPE(ArenaLinkProbe)

void ArenaLinkProbe::Reflect(engine::TypeBuilder<ArenaLinkProbe>& type) {
    type.Base<engine::Component>()
        .Field("m_PlayerName", &ArenaLinkProbe::m_PlayerName)
        .Field("m_Pongs", &ArenaLinkProbe::m_Pongs)
        .Field("m_Report", &ArenaLinkProbe::m_Report)
        .Field("m_Seen", &ArenaLinkProbe::m_Seen, engine::NonSerialized);
}

void ArenaLinkProbe::OnStarted() {
    m_Host.name = m_PlayerName;
    // The seam is given the addresses of members, so both must be unregistered before this
    // component goes away.
    Zestrun::ArenaSeam::RegisterHost(&m_Host);
    Zestrun::ArenaSeam::RegisterReplica(&m_Replica);
    Zestrun::NetworkManager* nm = Zestrun::NetworkManager::I();
    nm->OnDisconnectd.Add(engine::Delegate<void()>(this, &ArenaLinkProbe::OnDisconnected));
    nm->Connect(m_PlayerName, Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
    m_Connected = true;
}

void ArenaLinkProbe::OnFrame() {
    if (!m_Report || !m_Connected || Zestrun::NetworkManager::IsDestroy()) return;
    Zestrun::NetworkManager* nm = Zestrun::NetworkManager::I();
    // The remembered speed starts at 0, so a client still at 0 does not count as a pong.
    if (nm->m_ConnectionSpeed == m_LastSpeed) return;
    m_LastSpeed = nm->m_ConnectionSpeed;
    ++m_Seen;
    char line[200];
    // The speed is scaled by 1000 for the line: 0.05 prints as 50.0 ms.
    std::snprintf(line, sizeof line,
                  "ArenaLink: pong %d, ping time %.1f ms; sent %d frames (%d bytes), received %d (%d bytes)", m_Seen,
                  static_cast<double>(nm->m_ConnectionSpeed) * 1000.0, nm->m_PacketSendCount, nm->m_PacketSendSize,
                  nm->m_PacketRecvCount, nm->m_PacketRecvSize);
    engine::Log::Info(line);
    // As the traffic overlay does once a second.
    nm->m_PacketSendCount = nm->m_PacketSendSize = nm->m_PacketRecvCount = nm->m_PacketRecvSize = 0;
    // Lock-step pongs all take the same time: mark this one read, so the
    // next pong shows as a change.
    nm->m_ConnectionSpeed = m_LastSpeed = -1;
    // The count has already been raised, so with 3 the third pong disconnects, and 0 never
    // matches.
    if (m_Seen == m_Pongs) nm->Disconnect();
}

void ArenaLinkProbe::OnDisconnected() { engine::Log::Info("ArenaLink: OnDisconnectd"); }

void ArenaLinkProbe::OnDestroyed() {
    if (!Zestrun::NetworkManager::IsDestroy() && m_Connected)
        Zestrun::NetworkManager::I()->OnDisconnectd.Remove(engine::Delegate<void()>(this, &ArenaLinkProbe::OnDisconnected));
    Zestrun::ArenaSeam::UnregisterReplica(&m_Replica);
    Zestrun::ArenaSeam::UnregisterHost(&m_Host);
}

void ArenaLinkProbe::Replica::Quit() {
    CleanUp();
    Zestrun::NetworkManager::I()->Disconnect();
}

void ArenaLinkProbe::Host::LoadMainScene() {
    engine::Log::Info("ArenaLink: the link ended; this build has no arena menu scene to return to");
}
