/*
 * Polls touches, mouse and mapped axes once per frame and turns whichever source holds the stick
 * into two values: the raw one, which places the knob, and one with the dead zone applied, which
 * the getters return. The holder's id in lastFingerId carries over between frames, so a press has
 * to start inside the square but a drag may leave it. OnFrame picks the holder, then the value,
 * then calls PlaceKnob. OnStarted has to run before that, since it records the rest position that
 * knob offsets are added to.
 */
#include "ui/guikit/Joystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object/Transform.h"
#include "engine/input/Input.h"
#include "ui/guikit/GuiButton.h"
#include "ui/input/InputMapper.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

BD_REGISTER_TYPE(Joystick)

void Joystick::Reflect(engine::TypeBuilder<Joystick>& type) {
    // The rest position, both axis values, the holder's id and ignoreInput are left out of this
    // list; they are run-time state.
    type.Base<engine::Component>()
        .Field("bgTexture", &Joystick::bgTexture)
        .Field("bgRect", &Joystick::bgRect)
        .Field("bgCenterOffset", &Joystick::bgCenterOffset)
        .Field("bgRadius", &Joystick::bgRadius)
        .Field("bgDetectRadius", &Joystick::bgDetectRadius)
        .Field("fgTexture", &Joystick::fgTexture)
        .Field("fgRect", &Joystick::fgRect)
        .Field("fgDisplayRadius", &Joystick::fgDisplayRadius)
        .Field("rectAnchor", &Joystick::rectAnchor)
        .Field("enableColor", &Joystick::enableColor)
        .Field("disableColor", &Joystick::disableColor)
        .Field("bgGUITexture", &Joystick::bgGUITexture)
        .Field("fgGUITexture", &Joystick::fgGUITexture)
        .Field("inputAxisNameX", &Joystick::inputAxisNameX)
        .Field("inputAxisNameY", &Joystick::inputAxisNameY)
        .Field("circleArea", &Joystick::circleArea)
        .Field("deadZoneTouch", &Joystick::deadZoneTouch)
        .Field("fullOutsideDeadZone", &Joystick::fullOutsideDeadZone);
}

void Joystick::OnStarted() {
    SetUseGuiLayout(false);
    if (fgGUITexture) fgStartPosition = fgGUITexture->transform()->localPosition();
}

void Joystick::Tint(const engine::Color& c) {
    if (bgGUITexture) bgGUITexture->m_Color = guikit::Tint(c);
    if (fgGUITexture) fgGUITexture->m_Color = guikit::Tint(c);
}

// Disabling also drops the holder, so a finger or mouse button still down after re-enabling does
// not resume its drag and has to press anew.
void Joystick::SetEnable(bool flag) {
    SetEnabled(flag);
    if (!flag) {
        lastFingerId = -1;
        axisValue = Vector2();
        axisValueAfterDeadZone = Vector2();
        if (fgGUITexture) fgGUITexture->transform()->SetLocalPosition(fgStartPosition);
    }
    Tint(flag ? enableColor : disableColor);
}

void Joystick::SetEnableColor(const engine::Color& c) {
    // The colour is stored either way but shown only if it belongs to the current state; otherwise
    // the next SetEnable applies it.
    enableColor = c;
    if (enabled()) Tint(c);
}

void Joystick::SetDisableColor(const engine::Color& c) {
    disableColor = c;
    if (!enabled()) Tint(c);
}

void Joystick::PlaceKnob() {
    if (!fgGUITexture) return;
    // Uses the value before the dead zone, so the knob moves even while the getters return 0. With
    // bgRadius 50 and fgDisplayRadius 25, a value of (0.6, 0.8) gives (30, 40), which is cut to
    // (15, 20).
    const Vector2 travel = Vector2::ClampMagnitude(axisValue * bgRadius, fgDisplayRadius);
    fgGUITexture->transform()->SetLocalPosition(fgStartPosition + Vector3(travel.x, travel.y, 0));
}

void Joystick::OnFrame() {
    // raw divides by this radius, so zero must not reach it.
    bgRadius = std::max(bgRadius, 1.0f);
    auto zero = [this] {
        axisValue = Vector2();
        axisValueAfterDeadZone = Vector2();
        PlaceKnob();
    };
    if (ignoreInput) {
        lastFingerId = -1;
        zero();
        return;
    }
    const Vector2 scale = GuiButton::getGUIScale();
    // Only the corner of bgRect counts here. Corner (10, 20), offset (50, 50) and detect radius 40
    // give the square (20, 30, 80, 80), centred on (60, 70), before scaling and anchoring.
    const Rect r = GuiButton::transformRect(
        Rect(bgRect.x + bgCenterOffset.x - bgDetectRadius, bgRect.y + bgCenterOffset.y - bgDetectRadius,
             2 * bgDetectRadius, 2 * bgDetectRadius),
        scale, rectAnchor);
    const Vector2 c = r.center();
    // Positions are y down, hence the swapped y difference. With centre (100, 100), radius 50 and
    // scale 2, the point (150, 50) becomes (0.5, 0.5). Results may exceed 1; the clamping comes
    // later.
    auto raw = [&](const Vector2& p) {
        return Vector2((p.x - c.x) / (bgRadius * scale.x), (c.y - p.y) / (bgRadius * scale.y));
    };
    int found = -1;
    Vector2 value;
    const std::vector<engine::Touch> touches = engine::Input::touches();
    for (const engine::Touch& t : touches) {
        const Vector2 p = guikit::TopDown(t.position);
        const bool pressing = (t.phase == engine::TouchPhase::Began && r.Contains(p)) ||
                              ((t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary) &&
                               t.fingerId == lastFingerId);
        if (pressing) {
            // A new press is taken only while nothing is found yet, but the current holder
            // overrides it wherever it stands in the list.
            if (found == -1 || t.fingerId == lastFingerId) {
                found = t.fingerId;
                value = raw(p);
            }
        } else if ((t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) &&
                   t.fingerId == lastFingerId) {
            // Leaving the loop keeps another finger from taking the stick in the frame the holder
            // lets go.
            found = -1;
            break;
        }
    }
    if (touches.empty() && engine::Input::GetMouseButton(0)) {
        const Vector2 p = guikit::TopDown(engine::Input::mousePosition());
        // The button has to go down inside the square; after that the mouse holds the stick
        // wherever it moves.
        if (((engine::Input::GetMouseButtonDown(0) && r.Contains(p)) || lastFingerId == guikit::FINGERID_MOUSE) &&
            (found == -1 || lastFingerId == guikit::FINGERID_MOUSE)) {
            value = raw(p);
            found = guikit::FINGERID_MOUSE;
        }
    } else if (engine::Input::GetMouseButtonUp(0) && lastFingerId == guikit::FINGERID_MOUSE) {
        found = -1;
    }
    const float ax = inputAxisNameX.empty() ? 0.0f : InputMapper::GetAxis(inputAxisNameX);
    const float ay = inputAxisNameY.empty() ? 0.0f : InputMapper::GetAxis(inputAxisNameY);
    if (ax == 0 && ay == 0) {
        // Axes returning to rest release the stick for this frame, before any press found above is
        // considered.
        if (lastFingerId == guikit::FINGERID_INPUTAXIS) {
            lastFingerId = -1;
            zero();
            return;
        }
        lastFingerId = found;
        if (found == -1) {
            zero();
            return;
        }
    } else {
        // A finger or mouse holding the stick wins over the axes, but once the axes hold it they
        // keep it until both read 0.
        if (found == -1 || lastFingerId == guikit::FINGERID_INPUTAXIS) {
            value = Vector2(ax, ay);
            found = guikit::FINGERID_INPUTAXIS;
        }
        lastFingerId = found;
    }
    const bool byAxes = found == guikit::FINGERID_INPUTAXIS;
    if (circleArea) {
        axisValue = Vector2::ClampMagnitude(value, 1.0f);
        axisValueAfterDeadZone = axisValue;
        if (!byAxes) {
            // Squared lengths avoid a root. With a dead zone of 0.2, (0.1, 0.1) gives 0.02 against
            // 0.04 and reads as zero, while (0.3, 0.4) passes unchanged, or as (0.6, 0.8) with
            // fullOutsideDeadZone.
            if (axisValue.sqrMagnitude() <= deadZoneTouch * deadZoneTouch)
                axisValueAfterDeadZone = Vector2();
            else if (fullOutsideDeadZone)
                axisValueAfterDeadZone = axisValue.normalized();
        }
    } else {
        axisValue = Vector2(std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f));
        axisValueAfterDeadZone = axisValue;
        if (!byAxes) {
            if (fullOutsideDeadZone) {
                // Each axis is judged alone here: (0.5, 0.1) becomes (1, 0). Without
                // fullOutsideDeadZone the same value is kept whole, because one axis beyond the
                // dead zone is enough.
                auto full = [this](float v) { return std::fabs(v) <= deadZoneTouch ? 0.0f : (v < 0 ? -1.0f : 1.0f); };
                axisValueAfterDeadZone = Vector2(full(axisValue.x), full(axisValue.y));
            } else if (std::fabs(axisValue.x) <= deadZoneTouch && std::fabs(axisValue.y) <= deadZoneTouch) {
                axisValueAfterDeadZone = Vector2();
            }
        }
    }
    PlaceKnob();
}
