/*
 * Marks an object outside the camera's view with a GUI marker at the edge of the screen.
 * EdgePosition decides whether the object is out of view and where its direction meets the edge;
 * calcRadarObjectOn turns that into viewport coordinates and grades how far out the object lies.
 * radarObjectOn creates the marker on first use, then places and dresses it by that grade, and
 * radarObjectOff hides or destroys it. Disabling or destroying the host also destroys its marker.
 */
#include "campaign/battle/RadarObjectHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/gui/GUIElement.h"

BD_REGISTER_TYPE(RadarObjectHost)

void RadarObjectHost::Reflect(engine::TypeBuilder<RadarObjectHost>& type) {
    type.Base<engine::Component>()
        .Field("radarObjectTemplate", &RadarObjectHost::radarObjectTemplate)
        .Field("textureRange", &RadarObjectHost::textureRange)
        .Field("textureArray", &RadarObjectHost::textureArray)
        .Field("colorArray", &RadarObjectHost::colorArray)
        .Field("objectRadius", &RadarObjectHost::objectRadius)
        .Settle([](RadarObjectHost& h) {
            // Written as a negated comparison so that NaN, which fails every comparison, is
            // refused as well; isfinite then refuses infinity.
            if (!(h.objectRadius >= 0) || !std::isfinite(h.objectRadius))
                throw ArgumentOutOfRangeException("objectRadius " + std::to_string(h.objectRadius) +
                                                  " is not a distance of 0 or more");
            for (size_t i = 0; i < h.textureRange.size(); ++i) {
                const float r = h.textureRange[i];
                if (!(r >= 0)) throw ArgumentOutOfRangeException("textureRange/" + std::to_string(i) + " is negative");
                // Equal neighbours pass, falling ones do not: the binary search in
                // calcRadarObjectOn needs the ranges in ascending order.
                if (i > 0 && r < h.textureRange[i - 1])
                    throw ArgumentException("textureRange/" + std::to_string(i) + " is below the entry before it");
            }
        });
}

namespace {
float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }

// Every object of a frame is placed against the same camera, so what the
// edge rule makes of the camera alone is kept with the value it came from:
// the rotation into the camera's frame (made again when the camera's
// rotation changes) and the slope of its view (again when its field of
// view changes). Keys compare bit for bit, so a kept value is the one made
// afresh. Main thread only, as the radar is.
const engine::Quaternion& ToCameraFrame(const engine::Quaternion& rotation) {
    // One value is kept for all hosts. The returned reference is to this static, so a later call
    // with another rotation overwrites what it refers to.
    static engine::Quaternion key, inverse;
    static bool made = false;
    if (!made || std::memcmp(&key, &rotation, sizeof key) != 0) {
        key = rotation;
        inverse = engine::Quaternion::Inverse(rotation);
        made = true;
    }
    return inverse;
}

float ViewSlope(float fieldOfView) {
    static float key = 0, slope = 0;
    static bool made = false;
    if (!made || std::memcmp(&key, &fieldOfView, sizeof key) != 0) {
        key = fieldOfView;
        // Half the angle, turned from degrees to radians: a field of view of 60 gives tan 30°,
        // about 0.577, so at depth 10 the view reaches about 5.77 above its centre.
        slope = std::tan(fieldOfView * 0.5f * static_cast<float>(M_PI) / 180.0f);
        made = true;
    }
    return slope;
}
}  // namespace

// Returns true when the object is out of view, with edge holding x and y from -1 to 1, one of them
// exactly on a side, and the camera-space depth in z. On false, edge is zero.
bool RadarObjectHost::EdgePosition(const engine::Camera& camera, const engine::Vector3& world, float radius,
                                   engine::Vector3& edge) {
    edge = engine::Vector3::zero;
    const engine::Transform* eye = camera.transform();
    const engine::Vector3 p = ToCameraFrame(eye->rotation()) * (world - eye->position());
    const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
    // Half the view's height at the object's depth. The absolute depth gives an object behind the
    // camera the same extent as one equally far in front.
    const float h = camera.orthographic ? camera.orthographicSize : az * ViewSlope(camera.fieldOfView);
    const float w = h * camera.aspect();
    // The radius widens the view on all sides, so an object counts as outside only once it has
    // wholly passed an edge: with w = 10 and a radius of 1, ax = 10.5 is still in view.
    if (p.z >= camera.nearClipPlane && ax <= w + radius && ay <= h + radius) return false;
    // Reached only by objects nearer than the near plane or behind the camera. One within about a
    // millionth (1 / 2^20) of the view's axis has no usable direction towards an edge, so it gets
    // no marker.
    if (ay * 1048576.0f <= h && ax * 1048576.0f <= w) return false;
    // Compares ay / h with ax / w without dividing, so a zero extent does no harm. With w = 16, h
    // = 9 and p at (8, 18), 288 > 72 picks the top edge, and x becomes 9 * 8 / (16 * 18) = 0.25.
    if (ay * w > ax * h) {
        edge = {h * p.x / (w * ay), SignOf(p.y), p.z};
    } else {
        // A view of no height (depth 0 before a perspective camera) gives no
        // slope: the object sits level with the centre of a side edge.
        const float across = h * ax;
        edge = {SignOf(p.x), across > 0 ? w * p.y / across : 0.0f, p.z};
    }
    return true;
}

bool RadarObjectHost::calcRadarObjectOn(engine::Vector3& viewportEdgePos, int& rangeGrade) const {
    rangeGrade = 0;
    const engine::Camera* camera = engine::Camera::main();
    return camera && calcRadarObjectOn(*camera, viewportEdgePos, rangeGrade);
}

bool RadarObjectHost::calcRadarObjectOn(const engine::Camera& camera, engine::Vector3& viewportEdgePos,
                                        int& rangeGrade) const {
    rangeGrade = 0;
    const engine::Vector3 at = transform()->position();
    if (!EdgePosition(camera, at, objectRadius, viewportEdgePos)) return false;
    // Maps -1..1 to the viewport's 0..1: an edge position of (0.25, 1) becomes (0.625, 1).
    viewportEdgePos = {(viewportEdgePos.x + 1) * 0.5f, (viewportEdgePos.y + 1) * 0.5f, 0};
    const engine::Ray ray = camera.ViewportPointToRay(viewportEdgePos);
    // Finds where the ray through the edge point reaches the object's own height. A nearly level
    // ray would meet that height very far off or not at all, so the point along it nearest to the
    // object is taken instead.
    const float t = std::fabs(ray.direction.y) > 0.01f ? (at.y - ray.origin.y) / ray.direction.y
                                                        : engine::Vector3::Dot(at - ray.origin, ray.direction);
    // A negative t lies behind the ray's start, so the distance is then measured from the start
    // itself.
    const float beyond = engine::Vector3::Distance(at, ray.GetPoint(std::max(t, 0.0f)));
    // The grade is the number of ranges smaller than the distance. With ranges 10 and 20, a
    // distance of 10 gives 0, 15 gives 1 and 25 gives 2.
    rangeGrade =
        static_cast<int>(std::lower_bound(textureRange.begin(), textureRange.end(), beyond) - textureRange.begin());
    // No marker is wanted once the grade is past the end of both arrays; one array reaching that
    // far is enough.
    return rangeGrade < static_cast<int>(textureArray.size()) || rangeGrade < static_cast<int>(colorArray.size());
}

void RadarObjectHost::radarObjectOn(const engine::Vector3& viewportEdgePos, int rangeGrade) {
    if (!radarObjectInst) {
        engine::GUITexture* tmpl = radarObjectTemplate.Get();
        if (!tmpl) return;
        radarObjectInst = engine::Instantiate(tmpl, viewportEdgePos, engine::Quaternion::identity);
    }
    engine::GUITexture* marker = radarObjectInst.Get();
    if (!marker) return;
    marker->SetEnabled(true);
    const engine::Camera* camera = engine::Camera::main();
    const float a = camera ? camera->aspect() : 1.0f;
    engine::Transform* place = marker->transform();
    const engine::Vector3 scale = place->localScale();
    // The width is always worked out from the height, so repeated calls do not shrink the marker.
    // A height of 0.1 at aspect 2 gives a width of 0.05, which looks square on screen.
    const float s = scale.y, sx = s / a;
    // Keeps the whole marker on screen by holding its centre half its size from the edges: with
    // those sizes x stays within 0.025..0.975 and y within 0.05..0.95.
    place->SetPosition({engine::Mathf::Clamp(viewportEdgePos.x, sx * 0.5f, 1 - sx * 0.5f),
                        engine::Mathf::Clamp(viewportEdgePos.y, s * 0.5f, 1 - s * 0.5f), 0});
    place->SetLocalScale({sx, s, scale.z});
    // Clamps the grade to the last entry, since one array may be shorter than the other. n must
    // not be 0, as n - 1 would wrap; both uses test for an empty array first.
    const auto pick = [rangeGrade](size_t n) { return std::min(static_cast<size_t>(std::max(rangeGrade, 0)), n - 1); };
    if (!textureArray.empty()) marker->m_Texture = textureArray[pick(textureArray.size())];
    if (!colorArray.empty()) marker->m_Color = colorArray[pick(colorArray.size())];
}

void RadarObjectHost::radarObjectOff(bool shortTimeHide) {
    engine::GUITexture* marker = radarObjectInst.Get();
    if (!marker) return;
    // A short hide keeps the copy for radarObjectOn to enable again; otherwise it is destroyed and
    // the ref cleared, so the next showing makes a new one.
    if (shortTimeHide) {
        marker->SetEnabled(false);
        return;
    }
    engine::Object::Destroy(marker->gameObject());
    radarObjectInst = nullptr;
}

const engine::Camera* RadarObjectHost::MainCamera() { return engine::Camera::main(); }

void RadarObjectHost::OnLateFrame() { PlaceAfterFrame(*this); }

void RadarObjectHost::OnDisabled() { radarObjectOff(false); }

void RadarObjectHost::OnDestroyed() { radarObjectOff(false); }
