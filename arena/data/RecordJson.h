#pragma once
// Zestrun::RecordJson — the arena's JSON record reader and writer over the
// reflection registry (JSONObjectSerializer), by public field name.
//
// Write gives the JSON text of a record: one object, the base record's
// fields first, texts escaped as JSON. Overwrite sets the fields that an
// object names (exact names) and leaves the others as they were; a value
// of the wrong kind throws SerializationException and then no field has
// changed. An object that is none, or not an object, changes nothing.

#include <string>

#include "engine/core/reflect/Reflection.h"
#include "foundation/json/JSONObject.h"

namespace Zestrun {

class RecordJson {
public:
    RecordJson() = delete;

    static std::string Write(const engine::Type& type, const void* record);
    template <class T>
    static std::string Write(const T& record) {
        return Write(*engine::TypeOf<T>(), &record);
    }

    // Returns whether the object named at least one field of the record.
    static bool Overwrite(const engine::Type& type, void* record, const JSONObjectPtr& object);
    template <class T>
    static bool Overwrite(T& record, const JSONObjectPtr& object) {
        return Overwrite(*engine::TypeOf<T>(), &record, object);
    }
};

}  // namespace Zestrun
