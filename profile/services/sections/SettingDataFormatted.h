#pragma once
// SettingDataFormatted — the two downloaded banners of the setting
// document, each none when its address was empty or its download failed.
// The record holds the pictures; the Refs read them.

#include <memory>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"

class SettingDataFormatted {
public:
    engine::Ref<engine::Texture2D> Banner1;         // the first banner (reads Banner1Owner)
    engine::Ref<engine::Texture2D> Banner2;         // the second banner (reads Banner2Owner)
    std::shared_ptr<engine::Texture2D> Banner1Owner;  // keep the banners for as long
    std::shared_ptr<engine::Texture2D> Banner2Owner;  // as the record lives
};
