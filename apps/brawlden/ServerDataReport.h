#pragma once
// ServerDataReport — the run's server-data lines: "server data: ok" and
// "server date: yyyy-MM-dd" in the frame the manager's server data arrived,
// or "server data: not loaded" at the run's end when a manager lived and
// none arrived. Runs without a ConnectionManager print nothing.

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
    Printer m_Print;
    bool m_SawManager = false;  // a ConnectionManager lived during the run
    bool m_Loaded = false;      // its server data arrived (and was reported)
};
