#pragma once
// httppeer::RequestLog<Entry> — the request log of a local test server:
// entries in arrival order, added from the server's threads and read from
// the test's, under one lock of its own.

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace httppeer {

template <class Entry>
class RequestLog {
public:
    void Add(Entry entry) {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Entries.push_back(std::move(entry));
    }
    std::vector<Entry> Entries() const {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Entries;
    }
    // How many entries the predicate holds for.
    template <class Match>
    size_t Count(Match match) const {
        std::lock_guard<std::mutex> guard(m_Lock);
        size_t n = 0;
        for (const Entry& entry : m_Entries) n += match(entry) ? 1 : 0;
        return n;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Entries.clear();
    }

private:
    mutable std::mutex m_Lock;
    std::vector<Entry> m_Entries;
};

}  // namespace httppeer
