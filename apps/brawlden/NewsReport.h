#pragma once
// NewsReport — the run's news lines, after each frame:
//   news: <n> items, pictures <fetched>/<image pieces>
//                         the manager's news list arrived (OnNewsLoaded)
//   news: page <i>/<n>, toggles on <list>
//   news: page <i>: text "<words>", link "<words>", image <w>x<h>, ...
//                         when the pager shows and after each page change
//   news: opened <address>   each address OpenURL recorded while the pager was up
//   news: pager hidden
// Runs without news print nothing.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/object/Ref.h"

class NewsPanel;

class NewsReport {
public:
    using Printer = std::function<void(const std::string&)>;

    explicit NewsReport(Printer print) : m_Print(std::move(print)) {}

    void Frame();

private:
    void Page(const NewsPanel& pager);

    Printer m_Print;
    bool m_ListReported = false;
    bool m_Shown = false;          // the pager was up at the last frame
    int m_Page = -1;               // the page last reported
    size_t m_Opened = 0;           // addresses OpenURL had recorded at the last look
    engine::Ref<NewsPanel> m_Pager;
};
