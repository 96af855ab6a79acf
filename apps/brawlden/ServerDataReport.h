#pragma once
// ServerDataReport — the run's server-data lines: "server data: ok" and
// "server date: yyyy-MM-dd" in the frame the manager's server data arrived,
// and at the run's end what the sections gave (pictures arrive frames after
// the data):
//   day gifts: <Type> <rows>, ... (tracks in row order) | none
//   item mall: <n> groups, <m> pictures | none
//   keycode banners: <n> (<m> picture[s])
//   token event: <n> items, picture <w>x<h> | no picture | none
//   cross extension: <n> banners
//   world boss: on | off
//   profile resets: <n> (ConnectionManager::ProfileResets)
// or "server data: not loaded" when a manager lived and none arrived. Runs
// without a ConnectionManager print nothing.

#include <functional>
#include <string>

class ServerDataReport {
public:
    using Printer = std::function<void(const std::string&)>;

    explicit ServerDataReport(Printer print) : m_Print(std::move(print)) {}

    // After each frame.
    void Frame();
    // Once, when the run ends.
    void End();

private:
    // The section lines of the registered manager.
    void Sections();

    Printer m_Print;
    bool m_SawManager = false;  // a ConnectionManager lived during the run
    bool m_Loaded = false;      // its server data arrived (and was reported)
};
