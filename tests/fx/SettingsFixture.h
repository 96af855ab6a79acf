#pragma once
// A fixture for effect and sound tests: a fresh Application whose stored
// preferences (the campaign and arena settings) live in a temporary folder
// of the test's own.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app/Application.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "tests/engine/io/TempFolder.h"

namespace fxtest {

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Folders::SetPersistentDataPath(m_Data.Path());
        engine::Preferences::Reset();
        m_App = std::make_unique<engine::Application>();
    }
    void TearDown() override {
        m_App.reset();
        engine::Preferences::Reset();
        engine::Folders::SetPersistentDataPath({});
    }

    engine::testing::TempFolder m_Data;
    std::unique_ptr<engine::Application> m_App;
};

}  // namespace fxtest
