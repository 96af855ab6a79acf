#pragma once
// The set of callbacks one key of the event hub holds.
//
// Callbacks run in a fixed storage order that callers rely on: the order of
// registration, except that a callback added after removals takes the place
// freed most recently (last freed, first reused), and once the set has been
// emptied completely, places fill from the front again. A set holds each
// callback once (equality of engine::Delegate: same method on the same
// object).
//
// Trigger walks a snapshot of the places, so a callback may add or remove
// callbacks of the set it is called from: a callback added during the walk
// runs from the next trigger on, and one removed during the walk is not
// called any more (its object may be going away). An error thrown by a
// callback ends the walk and reaches the caller.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

template <class Callback>
class EventManagerHandlerSet {
public:
    // Adds the callback unless the set already holds it.
    void Add(const Callback& callback) {
        if (Find(callback) >= 0) return;
        size_t place;
        if (!m_FreePlaces.empty()) {
            place = m_FreePlaces.back();
            m_FreePlaces.pop_back();
        } else {
            place = m_Places.size();
            m_Places.emplace_back();
        }
        m_Places[place] = Entry{callback, ++m_NextStamp};
        ++m_Count;
    }

    // Removes the callback when the set holds it.
    void Remove(const Callback& callback) {
        const int64_t place = Find(callback);
        if (place < 0) return;
        m_Places[static_cast<size_t>(place)].reset();
        --m_Count;
        if (m_Count == 0) {
            m_Places.clear();
            m_FreePlaces.clear();
        } else {
            m_FreePlaces.push_back(static_cast<size_t>(place));
        }
    }

    bool Contains(const Callback& callback) const { return Find(callback) >= 0; }
    size_t Count() const { return m_Count; }

    // The callbacks in storage order.
    std::vector<Callback> Snapshot() const {
        std::vector<Callback> out;
        out.reserve(m_Count);
        for (const auto& entry : m_Places) {
            if (entry) out.push_back(entry->callback);
        }
        return out;
    }

    // Calls every callback with the arguments, in storage order, over a
    // snapshot taken at the start (see above).
    template <class... Args>
    void Trigger(Args&&... args) const {
        std::vector<std::pair<size_t, uint64_t>> walk;  // place and the registration it held
        walk.reserve(m_Count);
        for (size_t i = 0; i < m_Places.size(); ++i) {
            if (m_Places[i]) walk.emplace_back(i, m_Places[i]->stamp);
        }
        for (const auto& [place, stamp] : walk) {
            // Skip a place emptied or reused since the walk began.
            if (place >= m_Places.size() || !m_Places[place] || m_Places[place]->stamp != stamp) continue;
            const Callback callback = m_Places[place]->callback;  // a copy: the call may change the set
            callback(args...);
        }
    }

private:
    struct Entry {
        Callback callback;   // the registered callback
        uint64_t stamp;      // which registration filled the place
    };

    int64_t Find(const Callback& callback) const {
        for (size_t i = 0; i < m_Places.size(); ++i) {
            if (m_Places[i] && m_Places[i]->callback == callback) return static_cast<int64_t>(i);
        }
        return -1;
    }

    std::vector<std::optional<Entry>> m_Places;  // storage order; empty places were freed
    std::vector<size_t> m_FreePlaces;            // freed places, the most recent last
    size_t m_Count = 0;                          // callbacks held
    uint64_t m_NextStamp = 0;                    // counts registrations
};
