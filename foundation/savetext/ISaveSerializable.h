#pragma once
// ISaveSerializable — a record that can write itself into the save text.
//
// AppendSaveString writes the record's values in its fixed order through the
// serializer's write operations; the serializer adds the braces around the
// record and the commas between values. Each saved record type also has a
// static LoadSaveStringA(SaveDeserializer&) that creates a record and reads
// the same values in the same order.

class SaveSerializer;

class ISaveSerializable {
public:
    virtual ~ISaveSerializable() = default;
    virtual void AppendSaveString(SaveSerializer& serializer) const = 0;
};
