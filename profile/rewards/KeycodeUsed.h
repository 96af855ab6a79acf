#pragma once
// KeycodeUsed — how often one gift code was used. Records order by their
// code text (byte-wise; a null code first).
//
// Save text: {"code",usedCount}, a string and an int.

#include <cstdint>
#include <memory>

#include "engine/core/reflect/Text.h"
#include "foundation/savetext/ISaveSerializable.h"

class SaveDeserializer;

class KeycodeUsed : public ISaveSerializable {
public:
    KeycodeUsed() = default;
    explicit KeycodeUsed(engine::Text keycode) : _keycode(std::move(keycode)) {}

    engine::Text _keycode;   // the code as the player gave it
    int32_t _usedCount = 0;  // uses so far; 1 or more once the record exists

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<KeycodeUsed> LoadSaveStringA(SaveDeserializer& deserializer);

    int CompareTo(const KeycodeUsed& other) const;
    friend bool operator<(const KeycodeUsed& a, const KeycodeUsed& b) { return a.CompareTo(b) < 0; }
};
