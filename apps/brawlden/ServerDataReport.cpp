#include "ServerDataReport.h"

#include "profile/services/ConnectionManager.h"

void ServerDataReport::Frame() {
    const ConnectionManager* manager = ConnectionManager::Registered();
    if (manager == nullptr) return;
    m_SawManager = true;
    if (m_Loaded || !manager->loadServerDataOk) return;
    m_Loaded = true;
    m_Print("server data: ok");
    m_Print("server date: " + manager->ServerDate.ToString("yyyy-MM-dd"));
}

void ServerDataReport::End() {
    if (m_SawManager && !m_Loaded) m_Print("server data: not loaded");
}
