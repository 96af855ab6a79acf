/*
 * Sweeps an upright capsule against one sphere, capsule or box by reducing the pair to a ray
 * against their Minkowski sum. MakeForm builds that sum from a Bullet shape and pose, and
 * SweepAgainst then traces the capsule's centre through it by SweepUpright or SweepBox, so a form
 * must be made for the same capsule size it is swept with. Both report a fraction of the motion, a
 * normal towards the capsule and a point on the other shape itself rather than on the sum.
 * SweepClosed and SweepBullet build the same Bullet shape from a SweepShape, so the closed forms
 * and Bullet's cast answer for identical input.
 */
#include "engine/physics/internal/CapsuleSweep.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/internal/SweepForms.h"

namespace engine::detail {
namespace {

// How close to vertical an axis must be for the upright forms.
constexpr btScalar kUpright = btScalar(1) - btScalar(1e-6);
// Fractions that count lie in [0, 1], so callers test for a miss with t < 0.
constexpr btScalar kNone = -1;

// First t in [0, 1] at which the ray o + t d comes within r of c (the ray
// starts outside); kNone if it does not.
btScalar RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r) {
    const btVector3 m = o - c;
    const btScalar b = m.dot(d);
    const btScalar k = m.length2() - r * r;
    if (b >= 0) return kNone;  // moving away or across, never closer
    // With b < 0 the motion is not zero, so the divide by a below is defined.
    const btScalar a = d.length2();
    const btScalar disc = b * b - a * k;
    if (disc < 0) return kNone;
    // The smaller root is the entry. From (3, 0, 0) moving (-4, 0, 0) at a unit sphere at the
    // origin: b = -12, k = 8, a = 16, disc = 16, so t = (12 - 4) / 16 = 0.5, where x is 1.
    const btScalar t = (-b - std::sqrt(disc)) / a;
    // A start already within r and heading inwards has a negative root and counts as a touch at 0.
    return t <= 1 ? std::max<btScalar>(t, 0) : kNone;
}

// The same against the capsule round the segment p0-p1 of radius r.
btScalar RayCapsule(const btVector3& o, const btVector3& d, const btVector3& p0, const btVector3& p1, btScalar r) {
    const btVector3 axis = p1 - p0;
    const btScalar len2 = axis.length2();
    btScalar best = kNone;
    auto keep = [&best](btScalar t) {
        if (t >= 0 && (best < 0 || t < best)) best = t;
    };
    if (len2 > 0) {
        // The side: the ray against the infinite cylinder, kept where it lies along the segment.
        const btVector3 m = o - p0;
        // Taking out the parts along the axis leaves a circle test across it. A ray parallel to
        // the axis leaves a = 0 and can only meet the ends.
        const btVector3 dp = d - axis * (d.dot(axis) / len2);
        const btVector3 mp = m - axis * (m.dot(axis) / len2);
        const btScalar a = dp.length2();
        const btScalar b = mp.dot(dp);
        const btScalar k = mp.length2() - r * r;
        if (a > 0 && k > 0 && b < 0) {
            const btScalar disc = b * b - a * k;
            if (disc >= 0) {
                const btScalar t = (-b - std::sqrt(disc)) / a;
                // s is the place along the segment times len2, so comparing it with 0 and len2
                // checks for the segment's span without a divide.
                const btScalar s = (m + d * t).dot(axis);
                if (t <= 1 && s >= 0 && s <= len2) keep(t);
            }
        }
    }
    // The end spheres are tested whatever the side gave, and keep() holds the earliest touch. A
    // segment of no length is one sphere, so its second end is skipped.
    keep(RaySphere(o, d, p0, r));
    if (len2 > 0) keep(RaySphere(o, d, p1, r));
    return best;
}

// Against the upright sum: centre c, half segment h, radius r.
FormHit SweepUpright(const SweepForm& f, const btVector3& o, const btVector3& d) {
    // Each early return below hands back this untouched result: no hit, fraction 1.
    FormHit out;
    const btVector3& c = f.center;
    auto nearest = [&](const btVector3& p) { return btVector3(c.x(), std::clamp(p.y(), c.y() - f.half, c.y() + f.half), c.z()); };
    // The sum lies inside the upright cylinder of its radius: a path that
    // never comes within it across meets nothing, and one that starts
    // outside it does not start inside the sum.
    const btScalar r2 = f.radius * f.radius;
    const btScalar mx = o.x() - c.x(), mz = o.z() - c.z();
    const btScalar k = mx * mx + mz * mz - r2;
    btScalar t = 0;
    // True when the start is outside the sum: beside the cylinder (k > 0), or within it across but
    // above or below the rounded ends. Otherwise t stays 0, an overlap at the start.
    if (k > 0 || (o - nearest(o)).length2() > r2) {
        t = kNone;
        if (k > 0) {
            // The side, in the horizontal plane.
            const btScalar a = d.x() * d.x() + d.z() * d.z();
            const btScalar b = mx * d.x() + mz * d.z();
            // Outside the cylinder, a path that is vertical or not closing in across can never
            // reach it.
            if (a <= 0 || b >= 0) return out;
            const btScalar disc = b * b - a * k;
            if (disc < 0) return out;
            const btScalar s = (-b - std::sqrt(disc)) / a;
            if (s > 1) return out;
            const btScalar y = o.y() + d.y() * s;
            // The cylinder's entry is the touch only when it falls between the end centres; higher
            // or lower, the path may still meet an end sphere, so t is left negative for the step
            // below.
            if (y >= c.y() - f.half && y <= c.y() + f.half) t = s;
        }
        // The ends.
        if (t < 0) {
            const btScalar top = RaySphere(o, d, btVector3(c.x(), c.y() + f.half, c.z()), f.radius);
            const btScalar bottom = RaySphere(o, d, btVector3(c.x(), c.y() - f.half, c.z()), f.radius);
            // Takes the earlier of the two ends, minding that a miss is negative and would win a
            // plain min.
            t = top < 0 ? bottom : bottom < 0 ? top : std::min(top, bottom);
        }
        if (t < 0) return out;
    }
    const btVector3 p = o + d * t;
    const btVector3 q = nearest(p);
    btVector3 n = p - q;
    const btScalar len = n.length();
    // With the centre on the segment itself no outward direction exists, so the normal faces back
    // along the motion, or up when there is no motion.
    n = len > btScalar(1e-9) ? n / len : (d.length2() > 0 ? -d.normalized() : btVector3(0, 1, 0));
    // Only a start overlap is dropped here, so a capsule that already touches can slide along or
    // leave. No motion gives a dot of 0 and so no hit.
    if (t == 0 && n.dot(d) >= 0) return out;  // overlapping at the start and moving out
    // The touch on the other shape: its own segment's point, out by its own radius.
    const btScalar own = std::clamp(q.y() - c.y(), -f.ownHalf, f.ownHalf);
    out.hit = true;
    out.fraction = t;
    out.normal = n;
    out.point = btVector3(c.x(), c.y() + own, c.z()) + n * f.ownRadius;
    return out;
}

// Against the rounded box in its own frame.
FormHit SweepBox(const SweepForm& f, const btVector3& wo, const btVector3& wd) {
    FormHit out;
    const btVector3 rel = wo - f.center;
    // The turn is about the vertical only, so y passes through. toWorld is the exact inverse
    // because MakeForm scales (ax, az) to unit length.
    auto toLocal = [&](const btVector3& v) {
        return btVector3(v.x() * f.ax + v.z() * f.az, v.y(), -v.x() * f.az + v.z() * f.ax);
    };
    auto toWorld = [&](const btVector3& v) {
        return btVector3(v.x() * f.ax - v.z() * f.az, v.y(), v.x() * f.az + v.z() * f.ax);
    };
    const btVector3 o = toLocal(rel);
    const btVector3 d = toLocal(wd);
    const btVector3& e = f.core;
    const btScalar r = f.radius;
    auto clampToCore = [&](const btVector3& p) {
        return btVector3(std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()),
                         std::clamp(p.z(), -e.z(), e.z()));
    };
    btScalar t = 0;
    const btVector3 q0 = clampToCore(o);
    // Outside means farther than r from the stretched core. When this fails, t stays 0 and the
    // start counts as overlapping.
    if ((o - q0).length2() > r * r) {
        // The box grown by the radius, by slabs.
        btScalar lo = 0, hi = 1;
        for (int i = 0; i < 3; ++i) {
            const btScalar ext = e[i] + r;
            // Motion parallel to a slab never crosses its planes: it misses if it starts outside
            // them, else this axis sets no limit. Skipping it also avoids dividing by almost
            // nothing.
            if (std::fabs(d[i]) < btScalar(1e-12)) {
                if (o[i] < -ext || o[i] > ext) return out;
                continue;
            }
            btScalar t1 = (-ext - o[i]) / d[i], t2 = (ext - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            // lo is the latest entry and hi the earliest exit over the axes so far. Once lo passes
            // hi, or the span leaves [0, 1], the path misses the grown box and so the rounded one
            // inside it.
            lo = std::max(lo, t1);
            hi = std::min(hi, t2);
            if (lo > hi) return out;
        }
        // Final only for a face: the grown box has square edges and corners that stick out past
        // the rounded ones, so an entry there has to be tested again.
        t = lo;
        // Which of the core's faces the entry lies beyond: one, a face; two, an
        // edge (its capsule decides); three, a corner (its three edges decide).
        const btVector3 p = o + d * t;
        int outside = 0;
        btVector3 sign(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            if (p[i] < -e[i]) sign[i] = -1;
            else if (p[i] > e[i]) sign[i] = 1;
            if (sign[i] != 0) ++outside;
        }
        if (outside >= 2) {
            btScalar best = kNone;
            for (int along = 0; along < 3; ++along) {
                // For an edge only the axis with sign 0 runs along it. With signs (1, 0, 1) the
                // one capsule tested goes from (ex, -ey, ez) to (ex, ey, ez).
                if (outside == 2 && sign[along] != 0) continue;
                btVector3 a(sign.x() * e.x(), sign.y() * e.y(), sign.z() * e.z());
                btVector3 b = a;
                if (outside == 2) {
                    a[along] = -e[along];
                    b[along] = e[along];
                } else {
                    // For a corner, a is the corner itself and b the core's corner at the other
                    // end of the edge along this axis, giving the three edges that meet there.
                    b[along] = -a[along];
                }
                const btScalar s = RayCapsule(o, d, a, b, r);
                if (s >= 0 && (best < 0 || s < best)) best = s;
            }
            // The path cut through the square corner but passed outside the rounding.
            if (best < 0) return out;
            t = best;
        }
    }
    const btVector3 p = o + d * t;
    const btVector3 q = clampToCore(p);
    btVector3 n = p - q;
    const btScalar len = n.length();
    if (len > btScalar(1e-9)) {
        n /= len;
    } else {
        // Deep inside the core: out through the nearest face.
        int axis = 0;
        // Here p equals its clamped point, so p - q has no direction. With a core of (1, 2, 1) and
        // p = (0.5, 0, 0) the gaps are 0.5, 2 and 1, so x wins and the normal is (1, 0, 0).
        btScalar least = BT_LARGE_FLOAT;
        for (int i = 0; i < 3; ++i)
            if (e[i] - std::fabs(p[i]) < least) {
                least = e[i] - std::fabs(p[i]);
                axis = i;
            }
        n = btVector3(0, 0, 0);
        n[axis] = p[axis] < 0 ? -1 : 1;
    }
    // The same rule as in SweepUpright: a start overlap counts only when the motion goes further
    // in.
    if (t == 0 && n.dot(d) >= 0) return out;
    // The touch on the box: the core point without the stretch, out by the margin.
    const btVector3 own(q.x(), std::clamp(q.y(), -f.half, f.half), q.z());
    out.hit = true;
    out.fraction = t;
    out.normal = toWorld(n);
    out.point = f.center + toWorld(own + n * f.ownRadius);
    return out;
}

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 Engine(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }

// Bullet's objects for one shape of the table.
struct BulletShape {
    std::unique_ptr<btCollisionShape> shape;
    btTransform pose;
};

// Turns the engine's description into a Bullet shape and world pose; the closed forms and Bullet's
// cast both start from here.
BulletShape Build(const SweepShape& s) {
    BulletShape b;
    b.pose.setIdentity();
    b.pose.setOrigin(Bt(s.center));
    switch (s.kind) {
        case SweepShape::Sphere:
            b.shape = std::make_unique<btSphereShape>(s.radius);
            break;
        case SweepShape::Capsule: {
            // Bullet's capsule height is the distance between the end centres, without the caps,
            // hence twice the half segment.
            b.shape = std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfSegment);
            // The turn that takes up to the axis.
            const btVector3 up(0, 1, 0), axis = Bt(s.axis).normalized();
            const btVector3 cross = up.cross(axis);
            const btScalar dot = up.dot(axis);
            // The cross product vanishes when the axis is already vertical: pointing up needs no
            // turn, and pointing down takes a half turn about x. An axis of (1, 0, 0) gives a
            // cross of (0, 0, -1) and a quarter turn.
            if (cross.length2() > btScalar(1e-12))
                b.pose.setRotation(btQuaternion(cross.normalized(), std::acos(std::clamp<btScalar>(dot, -1, 1))));
            else if (dot < 0)
                b.pose.setRotation(btQuaternion(btVector3(1, 0, 0), SIMD_PI));
            break;
        }
        case SweepShape::Box: {
            auto box = std::make_unique<btBoxShape>(Bt(s.halfExtents));
            // Bullet keeps the outer size when the margin changes and shrinks the core instead, so
            // halfExtents still includes the rounding.
            box->setMargin(s.radius);
            b.shape = std::move(box);
            b.pose.setRotation(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w));
            break;
        }
    }
    return b;
}

}  // namespace

// radius and halfSegment belong to the sweeping capsule. The centre is written before the shape is
// checked, so form must not be used after a false return.
bool MakeForm(const btCollisionShape& shape, const btTransform& pose, btScalar radius, btScalar halfSegment,
              SweepForm& form) {
    const btMatrix3x3& basis = pose.getBasis();
    form.center = pose.getOrigin();
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            form.kind = SweepForm::Upright;
            form.ownHalf = 0;
            form.ownRadius = r;
            // A sphere has no segment of its own, so the sum's segment is the sweeping capsule's
            // alone; radii 0.3 and 0.5 give a sum of radius 0.8.
            form.half = halfSegment;
            form.radius = radius + r;
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const btVector3 axis = basis.getColumn(c.getUpAxis());
            // An upside-down capsule is the same shape, so the sign is dropped. The limit allows a
            // tilt of about 0.08 degrees.
            if (std::fabs(axis.y()) < kUpright) return false;
            form.kind = SweepForm::Upright;
            form.ownHalf = c.getHalfHeight();
            form.ownRadius = c.getRadius();
            form.half = halfSegment + c.getHalfHeight();
            form.radius = radius + c.getRadius();
            return true;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& b = static_cast<const btBoxShape&>(shape);
            // No absolute value here, so a box turned upside down is not covered.
            if (basis.getColumn(1).y() < kUpright) return false;
            const btVector3 x = basis.getColumn(0);
            // The upright test keeps the x axis close to horizontal, so flat is near 1 and never
            // 0; dividing by it removes what little tilt is left.
            const btScalar flat = std::sqrt(x.x() * x.x() + x.z() * x.z());
            form.kind = SweepForm::Box;
            form.ax = x.x() / flat;
            form.az = x.z() / flat;
            const btVector3 core = b.getHalfExtentsWithoutMargin();
            form.half = core.y();
            form.core = btVector3(core.x(), core.y() + halfSegment, core.z());
            form.ownRadius = b.getMargin();
            form.radius = radius + b.getMargin();
            return true;
        }
        default:
            return false;
    }
}

FormHit SweepAgainst(const SweepForm& form, const btVector3& from, const btVector3& motion) {
    return form.kind == SweepForm::Upright ? SweepUpright(form, from, motion) : SweepBox(form, from, motion);
}

bool ClosedFormCovers(const SweepShape& other) {
    const BulletShape b = Build(other);
    SweepForm form;
    // Coverage depends on the shape's type and pose alone, so any capsule size would give the same
    // answer.
    return MakeForm(*b.shape, b.pose, 0.5f, 0.5f, form);
}

PairSweep SweepClosed(float radius, float halfSegment, const Vector3& from, const Vector3& to, const SweepShape& other) {
    const BulletShape b = Build(other);
    SweepForm form;
    PairSweep out;
    // An uncovered shape comes back like a miss; ClosedFormCovers tells the two apart.
    if (!MakeForm(*b.shape, b.pose, radius, halfSegment, form)) return out;
    const FormHit h = SweepAgainst(form, Bt(from), Bt(to - from));
    out.hit = h.hit;
    if (!h.hit) return out;
    out.fraction = static_cast<float>(h.fraction);
    out.point = Engine(h.point);
    out.normal = Engine(h.normal);
    return out;
}

PairSweep SweepBullet(float radius, float halfSegment, const Vector3& from, const Vector3& to, const SweepShape& other) {
    BulletShape b = Build(other);
    btCollisionObject object;
    object.setCollisionShape(b.shape.get());
    object.setWorldTransform(b.pose);
    btCapsuleShape capsule(radius, 2 * halfSegment);
    btTransform a, z;
    a.setIdentity();
    z.setIdentity();
    a.setOrigin(Bt(from));
    z.setOrigin(Bt(to));
    btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), z.getOrigin());
    // Casts against this one object directly, with no world around it and no allowed penetration.
    btCollisionWorld::objectQuerySingle(&capsule, a, z, &object, b.shape.get(), b.pose, cb, 0);
    PairSweep out;
    if (!cb.hasHit()) return out;
    out.hit = true;
    out.fraction = static_cast<float>(cb.m_closestHitFraction);
    out.point = Engine(cb.m_hitPointWorld);
    btVector3 n = cb.m_hitNormalWorld;
    if (n.length2() > 0) n.normalize();
    // The normal is turned to oppose the motion, to match the closed forms' normals, which point
    // towards the capsule.
    if (n.dot(z.getOrigin() - a.getOrigin()) > 0) n = -n;
    out.normal = Engine(n);
    return out;
}

}  // namespace engine::detail
