#pragma once
// Zestrun::NetObjectGroup<T> — the arena's records of one kind by key
// (T::ObjectId), telling listeners when the group changed.
//
// Rules it keeps:
// - AddNetObject refuses a key already held; a record it adds takes a copy
//   of the group's listeners of that moment, so the record's own changes
//   reach them (listeners subscribed later hear nothing from that record).
// - UpdateNetObject adds or replaces (a replacing record keeps its own
//   listeners) and then raises the group's infoUpdated once, also for a
//   sequence of records.
// - Removal is all or nothing: refused when the group was built without
//   removal, or when any key is absent; a removal raises infoUpdated once.
// - InitList empties the group without a notification.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/events/Event.h"

namespace Zestrun {

template <class T>
class NetObjectGroup {
public:
    using Ptr = std::shared_ptr<T>;

    explicit NetObjectGroup(bool canRemove) : canRemoveObject(canRemove) {}

    const bool canRemoveObject;   // whether records may be removed
    engine::Event<> infoUpdated;  // raised when the group changed

    Ptr GetNetObject(int32_t key) const {
        const auto found = m_InfoList.find(key);
        return found == m_InfoList.end() ? nullptr : found->second;
    }
    bool AddNetObject(const Ptr& record) {
        if (!record || m_InfoList.count(record->ObjectId()) != 0) return false;
        record->infoUpdated = infoUpdated;
        m_InfoList.emplace(record->ObjectId(), record);
        return true;
    }
    void UpdateNetObject(const Ptr& record) {
        Store(record);
        TriggerInfoUpdated();
    }
    void UpdateNetObject(const std::vector<Ptr>& records) {
        for (const Ptr& record : records) Store(record);
        TriggerInfoUpdated();
    }
    bool RemoveNetObject(int32_t key) {
        if (!canRemoveObject || m_InfoList.erase(key) == 0) return false;
        TriggerInfoUpdated();
        return true;
    }
    bool RemoveNetObject(const std::vector<int32_t>& keys) {
        if (!canRemoveObject) return false;
        for (int32_t key : keys)
            if (m_InfoList.count(key) == 0) return false;
        for (int32_t key : keys) m_InfoList.erase(key);
        TriggerInfoUpdated();
        return true;
    }
    std::vector<Ptr> GetNetObjectList() const {
        std::vector<Ptr> list;
        list.reserve(m_InfoList.size());
        for (const auto& [key, record] : m_InfoList) list.push_back(record);
        return list;
    }
    size_t GetNetObjectCount() const { return m_InfoList.size(); }
    void InitList() { m_InfoList.clear(); }
    void TriggerInfoUpdated() {
        if (infoUpdated) infoUpdated.Invoke();
    }

private:
    void Store(const Ptr& record) {
        if (record) m_InfoList[record->ObjectId()] = record;
    }

    std::map<int32_t, Ptr> m_InfoList;  // the records by key
};

}  // namespace Zestrun
