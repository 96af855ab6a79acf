/*
 * Saves, loads and orders gift-code use counts; reading must follow the writing order, text before
 * number.
 */
#include "profile/rewards/KeycodeUsed.h"

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

void KeycodeUsed::AppendSaveString(SaveSerializer& serializer) const {
    serializer.writeString(_keycode);
    serializer.writeInt(_usedCount);
}

void KeycodeUsed::LoadSaveString(SaveDeserializer& deserializer) {
    _keycode = deserializer.readString();
    _usedCount = deserializer.readInt();
}

std::shared_ptr<KeycodeUsed> KeycodeUsed::LoadSaveStringA(SaveDeserializer& deserializer) {
    auto record = std::make_shared<KeycodeUsed>();
    record->LoadSaveString(deserializer);
    return record;
}

int KeycodeUsed::CompareTo(const KeycodeUsed& other) const {
    // A null text cannot be dereferenced, so presence decides: null against "A" gives 0 - 1 = -1,
    // and two nulls give 0.
    if (!_keycode || !other._keycode) return (_keycode ? 1 : 0) - (other._keycode ? 1 : 0);
    const int order = _keycode->compare(*other._keycode);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
