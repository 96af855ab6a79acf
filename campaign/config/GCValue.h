#pragma once
// GCValue<T> — one campaign setting (T bool, int or float) kept in memory
// and written back to its stored float preference on every assignment: the
// number form of the settings value (profile/settings/ZestrunGCValue.h),
// which holds the rules of reading, writing and editEvent.

#include <string>
#include <type_traits>

#include "profile/settings/ZestrunGCValue.h"

template <class T>
class GCValue : public Zestrun::GCValue<T> {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>,
                  "a campaign setting is a bool, int or float");

public:
    GCValue(std::string playerPrefKey, float defaultValue) : Zestrun::GCValue<T>(std::move(playerPrefKey), defaultValue) {}
};
