#pragma once
// UnitPlayerRacing — the controller of a racing unit: it always runs along
// world +z and the player steers it sideways toward a point on the screen,
// by touch or by two input axes. A camera rig follows it along the run.
//
// What it guarantees:
//   - One source steers at a time: a touch (by finger id) or the axes (-3).
//     While the axes steer, touches are ignored; a new touch takes over only
//     after the axes are released.
//   - An aim left by a released touch stays until the unit reaches the aimed
//     height on screen (within 10 pixels); then the unit runs straight.
//   - Steering and moving are read and decided in the physics step; the
//     camera and the unit's facing are fixed up after each frame.

#include "engine/core/reflect/Reflection.h"
#include <string>

#include "combat/controller/UnitControllerBase.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class UnitPlayerRacing : public UnitControllerBase {
    BD_REFLECT_OBJECT(UnitPlayerRacing)
public:
    static constexpr float CAMERA_DELTA_Z = 6;     // the camera pivot keeps this far ahead on z
    static constexpr int FINGERID_NONE = -1;       // nothing steers
    static constexpr int FINGERID_MOUSE = -2;      // the mouse steers (not produced here)
    static constexpr int FINGERID_INPUTAXIS = -3;  // the input axes steer
    static constexpr float REACHED_PIXELS = 10;    // screen height within which an aim is reached

    int lastFingerId = FINGERID_NONE;               // source of the current steering
    std::string inputAxisNameX = "Horizontal";      // axis of horizontal steering ("" = not read)
    std::string inputAxisNameY = "Vertical";        // axis of vertical steering ("" = not read)
    float camPosDeltaZ = 0;                         // not read
    engine::Vector2 axisValue;                      // screen point steered toward; zero = none
    engine::Ref<engine::GameObject> cameraPivot;    // root of the camera rig
    engine::Ref<engine::Camera> cameraMain;         // the main camera
    engine::Vector3 camPos;                         // where the pivot is put
    bool disableControl = false;                    // ignore touches and axes
    bool disableMove = false;                       // the unit no longer moves

    void onStart() override;
    void onUpdate() override;
    void OnLateFrame() override;
    void setControlEnable(bool flag) { disableControl = !flag; }
    void setDisableMove() { disableMove = true; }
    // Stops the run after `delayTime` seconds of game time.
    void stopMove(float delayTime) { Invoke("setDisableMove", delayTime); }

private:
    void readSteering(const engine::Vector3& screenPos);
};
