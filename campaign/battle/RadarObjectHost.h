#pragma once
// RadarObjectHost — a screen-edge marker drawn with a GUI texture, placed
// in viewport units and picked by how far the object lies beyond the edge.
// Units turn it off at death and on at revival.
//
// What it keeps:
//   - EdgePosition is the edge rule both radar kinds share: the object in
//     the main camera's local frame (x right, y up, z forward), no marker
//     while it is in view grown by the radius or on the view's centre line,
//     else the point of the screen edge in its direction, x and y in -1..1
//     with one of them exactly +-1. An object level with a perspective
//     camera (depth 0: a view of no height there) sits on a side edge at
//     height 0, x by its sign.
//   - The grade is the place of the distance beyond the edge in the
//     ascending textureRange; a grade past both the textures and the
//     colours shows no marker. The marker is square on screen and wholly
//     inside it.
//   - Without a main camera the marker is left as it is; without a template
//     nothing is made. Disabling destroys the marker; destruction too.
//   - A negative or non-finite objectRadius, or a textureRange that is not
//     ascending or holds a negative entry, is a content error.

#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GUITexture;
}  // namespace engine

class RadarObjectHost : public engine::Component {
    BD_REFLECT_OBJECT(RadarObjectHost)
public:
    engine::Ref<engine::GUITexture> radarObjectTemplate;      // the marker's template
    std::vector<float> textureRange;                          // ascending distances beyond the edge, world units
    std::vector<engine::Ref<engine::Texture2D>> textureArray;  // one texture per grade
    std::vector<engine::Color> colorArray;                    // one colour per grade
    float objectRadius = 1;                                   // margin around the view before the marker shows
    engine::Ref<engine::GUITexture> radarObjectInst;          // the marker copy

    // The edge point (x, y in -1..1, z the depth in front of the camera) of
    // a world point out of the camera's view grown by `radius`; false for
    // no marker.
    static bool EdgePosition(const engine::Camera& camera, const engine::Vector3& world, float radius,
                             engine::Vector3& edge);
    // The marker's viewport point and grade; false for no marker (and
    // without a main camera). The second form places it against `camera`.
    bool calcRadarObjectOn(engine::Vector3& viewportEdgePos, int& rangeGrade) const;
    bool calcRadarObjectOn(const engine::Camera& camera, engine::Vector3& viewportEdgePos, int& rangeGrade) const;
    virtual void radarObjectOn(const engine::Vector3& viewportEdgePos, int rangeGrade);
    virtual void radarObjectOff(bool shortTimeHide);

    // One frame's placement of a radar kind: its marker on the edge, or
    // hidden for a short time; left as it is without a main camera.
    template <class Radar>
    static void PlaceAfterFrame(Radar& radar) {
        engine::StepProfile::Scope profile(engine::StepProfile::Hud);
        const engine::Camera* camera = MainCamera();
        if (!camera) return;
        engine::Vector3 pos;
        int grade = 0;
        if (radar.calcRadarObjectOn(*camera, pos, grade)) radar.radarObjectOn(pos, grade);
        else radar.radarObjectOff(true);
    }

    void OnLateFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    static const engine::Camera* MainCamera();
};
