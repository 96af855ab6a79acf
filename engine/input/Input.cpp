/*
 * Answers the game's questions about input from the current InputModule. Each call fetches the
 * module through State(), which may create it, and copies out what it holds. Keys and mouse
 * buttons share three bitsets (held, down, up) indexed by key code, while named axes and buttons
 * are worked out by the module's ReadAxis and ReadButton. With no module, queries fall back to a
 * neutral or platform value, and GetTouch throws.
 */
#include "engine/input/Input.h"

#include "engine/core/app/Application.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/input/InputModule.h"

namespace engine {

namespace {

// The current Application's input; a reader during teardown (no module can
// be added any more) reads an empty state.
InputModule* State() { return InputModule::Obtain(); }

int32_t MouseSlot(int button) { return static_cast<int32_t>(KeyCode::Mouse0) + button; }

// The range test comes before the lookup because bitset's operator[] does not check its index.
// Slot 0 and negative codes read false too.
bool KeyBit(KeyCode key, const std::bitset<InputModule::kKeySlots>& bits) {
    const auto slot = static_cast<int32_t>(key);
    return slot > 0 && slot < InputModule::kKeySlots && bits[slot];
}

}  // namespace

int Input::touchCount() {
    InputModule* m = State();
    return m ? static_cast<int>(m->touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputModule* m = State();
    // Without a module there are no touches, so even index 0 is out of range. With two touches, 0
    // and 1 pass and 2 throws.
    if (!m || index < 0 || index >= static_cast<int>(m->touches.size()))
        throw ArgumentOutOfRangeException("Input::GetTouch: index " + std::to_string(index) + " is out of range");
    return m->touches[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() {
    InputModule* m = State();
    return m ? m->touches : std::vector<Touch>{};
}

bool Input::touchSupported() {
    InputModule* m = State();
    const bool platform = Application::platform() == RuntimePlatform::Android;
    // An explicitly set value wins; the platform's answer counts only while the optional is empty.
    return m ? m->touchSupported.value_or(platform) : platform;
}

bool Input::simulateMouseWithTouches() {
    InputModule* m = State();
    const bool platform = Application::platform() == RuntimePlatform::Android;
    return m ? m->simulateMouse.value_or(platform) : platform;
}

// The new value reads back at once, but it steers the pointer only from the module's next
// OnFrameStart.
void Input::SetSimulateMouseWithTouches(bool on) {
    if (InputModule* m = State()) m->simulateMouse = on;
}

bool Input::mousePresent() {
    InputModule* m = State();
    const bool platform = Application::platform() != RuntimePlatform::Android;
    return m ? m->mousePresent.value_or(platform) : platform;
}

Vector2 Input::mousePosition() {
    InputModule* m = State();
    return m ? m->mousePosition : Vector2();
}

Vector2 Input::mouseScrollDelta() {
    InputModule* m = State();
    return m ? m->scrollDelta : Vector2();
}

bool Input::GetMouseButton(int button) {
    InputModule* m = State();
    // The button is checked before MouseSlot turns it into an index; button 3 would otherwise read
    // a bit that belongs to none of these three buttons.
    return m && button >= 0 && button <= 2 && m->held[MouseSlot(button)];
}

bool Input::GetMouseButtonDown(int button) {
    InputModule* m = State();
    return m && button >= 0 && button <= 2 && m->down[MouseSlot(button)];
}

bool Input::GetMouseButtonUp(int button) {
    InputModule* m = State();
    return m && button >= 0 && button <= 2 && m->up[MouseSlot(button)];
}

bool Input::GetKey(KeyCode key) {
    InputModule* m = State();
    return m && KeyBit(key, m->held);
}

bool Input::GetKeyDown(KeyCode key) {
    InputModule* m = State();
    return m && KeyBit(key, m->down);
}

bool Input::GetKeyUp(KeyCode key) {
    InputModule* m = State();
    return m && KeyBit(key, m->up);
}

// Mouse buttons count as well, since they occupy slots in the same bitset as the keys.
bool Input::anyKey() {
    InputModule* m = State();
    return m && m->held.any();
}

bool Input::anyKeyDown() {
    InputModule* m = State();
    return m && m->down.any();
}

std::string Input::inputString() {
    InputModule* m = State();
    return m ? m->inputString : std::string();
}

float Input::GetAxis(std::string_view name) {
    float v = 0.0f;
    // v keeps its 0 when there is no module, and ReadAxis writes 0 for an unknown name, so its
    // result need not be looked at.
    if (InputModule* m = State()) m->ReadAxis(name, false, v);
    return v;
}

float Input::GetAxisRaw(std::string_view name) {
    float v = 0.0f;
    if (InputModule* m = State()) m->ReadAxis(name, true, v);
    return v;
}

bool Input::GetButton(std::string_view name) {
    InputModule* m = State();
    return m && m->ReadButton(name, InputModule::ButtonRead::Held);
}

bool Input::GetButtonDown(std::string_view name) {
    InputModule* m = State();
    return m && m->ReadButton(name, InputModule::ButtonRead::Down);
}

bool Input::GetButtonUp(std::string_view name) {
    InputModule* m = State();
    return m && m->ReadButton(name, InputModule::ButtonRead::Up);
}

}  // namespace engine
