#include "arena/data/RecordJson.h"

#include <memory>

#include "foundation/json/JSONObjectParser.h"
#include "foundation/json/JSONObjectSerializer.h"

namespace Zestrun {

std::string RecordJson::Write(const engine::Type& type, const void* record) {
    JSONObjectSerializer serializer;
    return JSONObjectParser::print(serializer.ToJSON(type, record));
}

bool RecordJson::Overwrite(const engine::Type& type, void* record, const JSONObjectPtr& object) {
    if (!object || object->type != JSONObject::Type::OBJECT) return false;
    // The record as it is, with the named fields replaced, is read into a
    // scratch copy; only then are the named fields copied back, so a value
    // that does not fit leaves the record untouched and members the
    // registry does not know (listeners, caches) are never assigned.
    JSONObjectSerializer serializer;
    JSONObjectPtr merged = serializer.ToJSON(type, record);
    bool named = false;
    for (const engine::Field& f : type.AllFields()) {
        if (f.IsStatic() || !object->HasField(f.Name())) continue;
        merged->SetField(f.Name(), object->GetField(f.Name()));
        named = true;
    }
    if (!named) return false;
    std::shared_ptr<void> scratch = type.CreateShared();
    serializer.createFromJSON(type, merged, scratch.get());
    for (const engine::Field& f : type.AllFields()) {
        if (f.IsStatic() || !object->HasField(f.Name())) continue;
        f.FieldType()->Copy(f.Address(record), f.Address(scratch.get()));
    }
    return true;
}

}  // namespace Zestrun
