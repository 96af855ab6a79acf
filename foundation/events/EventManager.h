#pragma once
// Zestrun::EventManager — the arena's keyed event hub, a persistent
// singleton: callbacks registered by lobby result code (called with the
// reply message) or by text key (called with any value).
//
// Menu screens add their handlers when enabled and remove them when
// disabled, making the callback afresh from the same object and method:
// callbacks are engine::Delegates, equal when they call the same method on
// the same object. Each key's set runs in registration order, reusing freed
// places (see EventManagerHandlerSet); a handler may add or remove handlers
// while its key is being triggered. The hub never reads the message.

#include <any>
#include <functional>
#include <map>
#include <string>

#include "engine/core/events/Delegate.h"
#include "foundation/events/EventManagerHandlerSet.h"
#include "foundation/protocol/PbForward.h"
#include "foundation/util/PeristentSingleton.h"
#include "foundation/protocol/RetCode.h"

namespace Zestrun {

class EventManager : public PeristentSingleton<EventManager> {
public:
    using RetInfoCallback = engine::Delegate<void(const Pb::RetInfo&)>;  // handler of a result code
    using ObjectCallback = engine::Delegate<void(const std::any&)>;      // handler of a text key

    std::map<RetCode, EventManagerHandlerSet<RetInfoCallback>> m_RetCodeDict;                // handlers by result code
    std::map<std::string, EventManagerHandlerSet<ObjectCallback>, std::less<>> m_StringDict;  // handlers by exact text key

    void AddHandler(RetCode retcode, const RetInfoCallback& callback) { addHandler(m_RetCodeDict, retcode, callback); }
    void AddHandler(const std::string& key, const ObjectCallback& callback) { addHandler(m_StringDict, key, callback); }
    void RemoveHandler(RetCode retcode, const RetInfoCallback& callback) {
        removeHandler(m_RetCodeDict, retcode, callback);
    }
    void RemoveHandler(const std::string& key, const ObjectCallback& callback) {
        removeHandler(m_StringDict, key, callback);
    }

    // Calls every callback of the key with the message, in storage order; an
    // error thrown by a callback ends the trigger and reaches the caller.
    void TriggerEvent(RetCode retcode, const Pb::RetInfo& msg) { trigger(m_RetCodeDict, retcode, msg); }
    void TriggerEvent(const std::string& key, const std::any& msg) { trigger(m_StringDict, key, msg); }

    // Removes the callback from the key's set; the key's entry stays, also when empty.
    template <class Map, class Key, class Callback>
    static void removeHandler(Map& map, const Key& key, const Callback& callback) {
        auto it = map.find(key);
        if (it != map.end()) it->second.Remove(callback);
    }

protected:
    // Adds the callback under the key, creating the key's empty set first.
    template <class Map, class Key, class Callback>
    static void addHandler(Map& map, const Key& key, const Callback& callback) {
        map[key].Add(callback);
    }

private:
    template <class Map, class Key, class Message>
    static void trigger(Map& map, const Key& key, const Message& msg) {
        auto it = map.find(key);
        if (it != map.end()) it->second.Trigger(msg);
    }
};

}  // namespace Zestrun
