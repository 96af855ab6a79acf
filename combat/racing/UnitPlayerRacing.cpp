/*
 * Turns touches or input axes into a screen point to steer for, and that point into a velocity and
 * a walk or idle action. On each onUpdate the unit's position is projected to the screen,
 * readSteering refreshes axisValue from it, and the velocity follows from comparing the two.
 * axisValue and lastFingerId carry the steering from one step to the next, so an aim can outlive
 * its touch. OnLateFrame then moves the camera rig found by onStart and resets the unit's
 * rotation.
 */
#include "combat/racing/UnitPlayerRacing.h"

#include <cmath>

#include "combat/unit/Unit.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "ui/input/InputMapper.h"

BD_REGISTER_TYPE(UnitPlayerRacing)

void UnitPlayerRacing::Reflect(engine::TypeBuilder<UnitPlayerRacing>& type) {
    type.Base<UnitControllerBase>()
        .Field("inputAxisNameX", &UnitPlayerRacing::inputAxisNameX)
        .Field("inputAxisNameY", &UnitPlayerRacing::inputAxisNameY)
        .Field("camPosDeltaZ", &UnitPlayerRacing::camPosDeltaZ)
        .Method("setDisableMove", &UnitPlayerRacing::setDisableMove);
}

void UnitPlayerRacing::onStart() {
    if (engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera")) {
        // The root of the camera's hierarchy is moved rather than the camera itself, so whatever
        // offset the camera has inside its rig is kept.
        cameraPivot = cam->transform()->root()->gameObject();
        cameraMain = cam->GetComponent<engine::Camera>();
    }
    // The x and y stored here stay for the whole run, since OnLateFrame rewrites z alone; the
    // camera therefore does not follow sideways steering.
    camPos = transform()->position();
    camPos.z += CAMERA_DELTA_Z;
    if (engine::GameObject* pivot = cameraPivot.Get()) pivot->transform()->SetPosition(camPos);
}

void UnitPlayerRacing::readSteering(const engine::Vector3& s) {
    // Touches: a new touch, or the steering finger still down, steers; the
    // steering finger lifting ends the touch steering.
    int touchId = FINGERID_NONE;
    engine::Vector2 aim;
    for (const engine::Touch& t : engine::Input::touches()) {
        const bool down = t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary;
        const bool up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        // The finger that steered last wins over a new one whatever the order of the list. With
        // lastFingerId 0, a touch of finger 2 that has just begun is taken first, then replaced
        // when finger 0 turns up as still down.
        if ((t.phase == engine::TouchPhase::Began || (down && t.fingerId == lastFingerId)) &&
            (touchId == FINGERID_NONE || t.fingerId == lastFingerId)) {
            touchId = t.fingerId;
            aim = t.position;
            engine::Log::Info("racing touch at " + std::to_string(t.position.x) + "," + std::to_string(t.position.y));
        } else if (up && t.fingerId == lastFingerId) {
            // Lifting the steering finger also drops a new touch already picked in this pass, and
            // the break keeps later ones from being picked.
            touchId = FINGERID_NONE;
            break;
        }
    }
    const float ax = inputAxisNameX.empty() ? 0.f : InputMapper::GetAxis(inputAxisNameX);
    const float ay = inputAxisNameY.empty() ? 0.f : InputMapper::GetAxis(inputAxisNameY);
    if (ax != 0 || ay != 0) {
        int source = touchId;
        // A touch that is already steering keeps its aim even while an axis is deflected;
        // otherwise the axes take over.
        if (touchId == FINGERID_NONE || lastFingerId == FINGERID_INPUTAXIS) {
            // The axes reach from the unit's screen point to the screen's edges.
            const float w = static_cast<float>(engine::Screen::width());
            const float h = static_cast<float>(engine::Screen::height());
            // Each half of an axis is scaled to the room on its side. On a screen 1000 wide with
            // the unit at x 400, an axis of 0.5 aims at 400 + 0.5 * 600 = 700, and -1 aims at 0.
            aim = {s.x + ax * (ax < 0 ? s.x : w - s.x), s.y + ay * (ay < 0 ? s.y : h - s.y)};
            source = FINGERID_INPUTAXIS;
        }
        lastFingerId = source;
        axisValue = aim;
        return;
    }
    // Releasing the axes clears the aim at once, unlike releasing a touch. A finger held since
    // before this step cannot take over, because it is neither new nor the last steering finger.
    if (lastFingerId == FINGERID_INPUTAXIS) {
        axisValue = engine::Vector2();
        lastFingerId = FINGERID_NONE;
        return;
    }
    lastFingerId = touchId;
    if (touchId != FINGERID_NONE)
        axisValue = aim;
    else if (std::fabs(axisValue.y - s.y) < REACHED_PIXELS)
        axisValue = engine::Vector2();  // the aimed height is reached
}

void UnitPlayerRacing::onUpdate() {
    Unit* u = unitComponent.Get();
    if (!u) return;
    engine::Camera* cam = cameraMain ? cameraMain.Get() : engine::Camera::main();
    const engine::Vector3 s = cam ? cam->WorldToScreenPoint(transform()->position()) : engine::Vector3::zero;
    if (!disableControl) readSteering(s);
    engine::Vector3 velocity = engine::Vector3::zero;
    if (!disableMove) {
        const float speed = u->CurMoveSpeedW();
        // Only the height of the aim picks the side; its x merely helps tell an aim from none.
        // With speed 6, an aim at y 200 and the unit at y 350, the velocity is (3, 0, 6).
        if (axisValue.x != 0 || axisValue.y != 0) velocity.x = (axisValue.y < s.y ? 0.5f : -0.5f) * speed;
        velocity.z = speed;
    }
    // Set before the action check, so a unit that accepts no action still gets its new velocity,
    // including the zero that stops it once disableMove is set.
    u->setMoveVelocity(velocity);
    if (!u->isAcceptingAction()) return;
    if (velocity.sqrMagnitude() > 0)
        u->setPendingAction(ActionEnum::WALK, velocity);
    else if (u->LatestActionEnum() == ActionEnum::WALK)
        u->setPendingAction(ActionEnum::IDLE);
}

void UnitPlayerRacing::OnLateFrame() {
    if (engine::GameObject* pivot = cameraPivot.Get()) {
        camPos.z = transform()->position().z + CAMERA_DELTA_Z;
        pivot->transform()->SetPosition(camPos);
    }
    if (unitComponent) transform()->SetRotation(engine::Quaternion::identity);
}
