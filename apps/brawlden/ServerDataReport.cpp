/*
 * Watches the registered connection manager over a run and prints its server data as text lines
 * through the given printer. Frame looks for the manager on each call and remembers whether one
 * was seen and whether its data arrived. End uses those two flags to choose between a failure
 * line, the section lines and silence.
 */
#include "ServerDataReport.h"

#include <utility>
#include <vector>

#include "profile/services/ConnectionManager.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/DownloadItemmallData.h"
#include "profile/services/X7093KeycodeData.h"
#include "profile/shop/TokenEventDetailData.h"

void ServerDataReport::Frame() {
    const ConnectionManager* manager = ConnectionManager::Registered();
    if (manager == nullptr) return;
    // Recorded before the load check, so that End can tell a manager whose data never came from a
    // run without a manager.
    m_SawManager = true;
    if (m_Loaded || !manager->loadServerDataOk) return;
    m_Loaded = true;
    m_Print("server data: ok");
    m_Print("server date: " + manager->ServerDate.ToString("yyyy-MM-dd"));
}

void ServerDataReport::End() {
    if (m_SawManager && !m_Loaded) m_Print("server data: not loaded");
    // The manager is looked up again because it may be gone by now; in that case the sections are
    // left out.
    if (m_Loaded && ConnectionManager::Registered() != nullptr) Sections();
}

void ServerDataReport::Sections() {
    const ConnectionManager& m = *ConnectionManager::Registered();
    std::string line = "day gifts: ";
    if (!m.DownloadDayGiftDataList) {
        line += "none";
    } else {
        std::vector<std::pair<std::string, int>> tracks;  // in row order
        for (const auto& row : *m.DownloadDayGiftDataList) {
            const std::string type = row->Type.value_or("(null)");
            // Only neighbouring rows of the same type share a count. Rows A, A, B, A give "A 2, B
            // 1, A 1", because just the last track is compared.
            if (tracks.empty() || tracks.back().first != type) tracks.emplace_back(type, 0);
            ++tracks.back().second;
        }
        for (size_t i = 0; i < tracks.size(); ++i)
            line += (i ? ", " : "") + tracks[i].first + " " + std::to_string(tracks[i].second);
    }
    m_Print(line);
    if (!m.DownloadItemmallDataFormatedDict) {
        m_Print("item mall: none");
    } else {
        int pictures = 0;
        // Counts the groups whose picture is present now; the group total below includes those
        // without one.
        for (const auto& [key, group] : *m.DownloadItemmallDataFormatedDict) pictures += group->m_Texture ? 1 : 0;
        m_Print("item mall: " + std::to_string(m.DownloadItemmallDataFormatedDict->size()) + " groups, " +
                std::to_string(pictures) + " pictures");
    }
    int keycodePictures = 0;
    for (const auto& banner : m.X7093KeycodeDataList) keycodePictures += banner->Texture ? 1 : 0;
    m_Print("keycode banners: " + std::to_string(m.X7093KeycodeDataList.size()) + " (" +
            std::to_string(keycodePictures) + (keycodePictures == 1 ? " picture)" : " pictures)"));
    // Both the detail and the item list are needed, as the line takes the picture from one and the
    // count from the other.
    if (!m.TokenEventDetail || !m.TokenEventDataList) {
        m_Print("token event: none");
    } else {
        // A missing picture is reported in words, so its size is read only when there is one.
        const engine::Texture2D* picture = m.TokenEventDetail->TokenImage.Get();
        m_Print("token event: " + std::to_string(m.TokenEventDataList->size()) + " items, " +
                (picture ? "picture " + std::to_string(picture->width()) + "x" + std::to_string(picture->height())
                         : std::string("no picture")));
    }
    m_Print("cross extension: " + std::to_string(m.m_CrossExtensionGroupDataList.size()) + " banners");
    m_Print(std::string("world boss: ") + (m.m_EnableWorldBoss ? "on" : "off"));
    m_Print("profile resets: " + std::to_string(m.ProfileResets));
}
