/*
 * Saves the screen to a time-stamped file on Shift+P, but OnCreated destroys the object first,
 * which keeps OnFrame's key check from acting. ShotName needs no instance and can be called on its
 * own.
 */
#include "debug/captureScreenshot.h"

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/DateTime.h"
#include "engine/input/Input.h"
#include "engine/io/Folders.h"
#include "engine/render/ScreenCapture.h"

BD_REGISTER_TYPE(captureScreenshot)

namespace {
engine::Static<captureScreenshot*> s_Instance{nullptr};  // the registered instance
}

void captureScreenshot::Reflect(engine::TypeBuilder<captureScreenshot>& type) {
    type.Base<engine::Component>().Field("m_Name", &captureScreenshot::m_Name);
}

captureScreenshot* captureScreenshot::_instance() { return *s_Instance; }

void captureScreenshot::OnCreated() { engine::Object::Destroy(gameObject()); }

std::string captureScreenshot::ShotName() { return "png/" + engine::DateTime::Now().ToString("yyyy-MM-dd hhmmss") + ".png"; }

void captureScreenshot::OnFrame() {
    using engine::Input;
    using engine::KeyCode;
    // P must go down in this frame while a Shift is held, so holding both keys takes one shot, and
    // pressing Shift after P takes none.
    if (!Input::GetKeyDown(KeyCode::P) || !(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)))
        return;
    engine::Log::Info("captureScreenshot: " + engine::Folders::PersistentDataPath().string());
    engine::ScreenCapture::CaptureScreenshot(ShotName());
}

void captureScreenshot::OnDestroyed() {
    // Cleared only by the registered instance, so another copy's end leaves it alone.
    if (*s_Instance == this) *s_Instance = nullptr;
}
