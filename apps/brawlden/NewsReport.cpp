/*
 * Polls the news list and the pager once a frame and prints what differs from the frame before.
 * Nothing is said of the pager until the list line is out. After that, Frame compares the pager
 * with the remembered visibility, page and count of opened addresses, and calls Page when it
 * appears or turns to another page.
 */
#include "NewsReport.h"

#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "profile/services/ConnectionManager.h"
#include "social/news/NewsPanel.h"

void NewsReport::Frame() {
    const ConnectionManager* manager = ConnectionManager::Registered();
    if (manager && manager->NewsDataFormattedList && !m_ListReported) {
        m_ListReported = true;
        int fetched = 0;
        int images = 0;
        for (const auto& item : *manager->NewsDataFormattedList)
            for (const auto& piece : item->NewsContentList) {
                if (piece->Type != NewsContentEnum::Image) continue;
                ++images;
                // A piece without a picture still counts in the total, so two pictures out of
                // three image pieces print as 2/3.
                fetched += piece->Image ? 1 : 0;
            }
        m_Print("news: " + std::to_string(manager->NewsDataFormattedList->size()) + " items, pictures " +
                std::to_string(fetched) + "/" + std::to_string(images));
    }
    if (!m_ListReported) return;
    // An empty ref means looking the panel up again, each frame until it is found. The remembered
    // state is reset with it, so a newly found pager is reported from its first page; a pager lost
    // while up therefore gets no hidden line.
    if (!m_Pager) {
        engine::GameObject* window = engine::GameObject::Find("/2DCanvas/NewsPanel");
        if (window) m_Pager = engine::Ref<NewsPanel>(window->GetComponent<NewsPanel>());
        m_Shown = false;
        m_Page = -1;
    }
    const NewsPanel* pager = m_Pager.Get();
    const bool shown = pager && pager->IsDisplay();
    // Addresses recorded before the pager came up are skipped by starting at the present count.
    if (shown && !m_Shown) m_Opened = engine::Application::openedURLs().size();
    if (shown && (!m_Shown || pager->NewsIndex() != m_Page)) Page(*pager);
    // The frame on which the pager hides is included, so an address opened together with the
    // closing is still printed. With 2 recorded at the last look and 4 now, entries 2 and 3 are
    // told.
    if (m_Shown || shown) {
        const std::vector<std::string> opened = engine::Application::openedURLs();
        for (size_t i = m_Opened; i < opened.size(); ++i) m_Print("news: opened " + opened[i]);
        m_Opened = opened.size();
    }
    if (m_Shown && !shown) m_Print("news: pager hidden");
    // Set last, because the tests above need the previous frame's value.
    m_Shown = shown;
}

void NewsReport::Page(const NewsPanel& pager) {
    m_Page = pager.NewsIndex();
    std::string on;
    for (size_t i = 0; i < pager.PageToggles().size(); ++i)
        if (pager.PageToggles()[i] && pager.PageToggles()[i]->isOn()) on += (on.empty() ? "" : ",") + std::to_string(i);
    m_Print("news: page " + std::to_string(m_Page) + "/" + std::to_string(pager.Pages().size()) + ", toggles on " +
            (on.empty() ? "none" : on));
    // The page line above is printed even for an index outside the list; only the pieces are left
    // out.
    if (m_Page < 0 || static_cast<size_t>(m_Page) >= pager.Pages().size()) return;
    std::string pieces;
    for (const NewsPanel::NewsContentUI& ui : pager.Pages()[static_cast<size_t>(m_Page)]) {
        const NewsContent& piece = *ui.m_NewsContent;
        std::string text;
        switch (piece.Type) {
            case NewsContentEnum::Text: text = "text \"" + piece.Text + "\""; break;
            case NewsContentEnum::HyperLink: text = "link \"" + piece.Text + "\""; break;
            case NewsContentEnum::Image:
                text = "image " + std::to_string(piece.Image->width()) + "x" + std::to_string(piece.Image->height());
                break;
        }
        pieces += (pieces.empty() ? "" : ", ") + text;
    }
    m_Print("news: page " + std::to_string(m_Page) + ": " + (pieces.empty() ? "empty" : pieces));
}
