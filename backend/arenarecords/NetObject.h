#pragma once
// Zestrun::NetObject — the base of the arena's server records: a keyed
// record that reads itself from a JSON object and tells its listeners.
//
// ReadFromJson overwrites the public fields the object names (exact names,
// RecordJson), leaves the others as they were and then raises infoUpdated
// once. A value of the wrong kind throws SerializationException before any
// field changes (the command layer reports it as a failed reply). Clone is
// a shallow copy of the same type, listeners included.

#include <cstdint>
#include <memory>

#include "engine/core/events/Event.h"
#include "foundation/json/JSONObject.h"

namespace Zestrun {

class NetObject {
public:
    NetObject() = default;
    NetObject(const NetObject&) = default;
    NetObject& operator=(const NetObject&) = default;
    virtual ~NetObject() = default;

    engine::Event<> infoUpdated;  // raised when the record changed

    virtual int32_t ObjectId() const = 0;
    virtual void ReadFromJson(const JSONObjectPtr& json);
    virtual std::shared_ptr<NetObject> Clone() const = 0;

protected:
    // Overwrites the concrete record's public fields the object names.
    virtual void ReadFields(const JSONObjectPtr& json) = 0;
};

}  // namespace Zestrun
