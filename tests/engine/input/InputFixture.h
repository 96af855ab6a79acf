#pragma once
// A fresh Application per test with the content pack's folders, a log
// capture, and frames of a fixed length.

#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"

namespace inputtest {

class InputTest : public ::testing::Test {
protected:
    InputTest() { engine::Folders::SetContentRoot(BD_CONTENT_DIR); }
    ~InputTest() override { engine::Folders::Reset(); }
    void Step(double dt = 0.1) { engine::Application::StepFrame(dt); }
    int Errors() const { return log.Count(engine::LogLevel::Error); }

    engine::Application app;  // fresh engine world per test
    engine::LogCapture log;   // what the input layer logged
};

}  // namespace inputtest
