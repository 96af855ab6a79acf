// The debug tools' two costly passes, each against its plain peer in one
// loop of interleaved pairs (bench/PeerCounters.h; the figure is the median
// of the pair ratios):
//
// - GizmoPass/200: the gizmo pass (GizmoDriver) over 200 colliders (boxes,
//   spheres and capsules in turn) against a plain loop over the same
//   colliders, their kinds told beforehand, recording the same shapes,
//   colours and matrices into a list; target at most 1.5x. wired:1 puts
//   them under one DrawColliderWire, as the debug scene wires a group;
//   wired:200 gives each its own, so the pass's cost per handler (ordering
//   the handlers, the guarded calls) counts 200 times.
// - QRDecode/512: the QR scanning test's decode of a 512 x 512 camera frame
//   holding a code against ZXing's ReadBarcode called directly on the same
//   frame with the same hints; target at most 1.2x.
//
// Each side of a pair runs a few passes or decodes, so that a side is long
// enough for the clock. BD_BENCH_SHORT=1 runs 20 pairs instead of 400.
#include <benchmark/benchmark.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench/PeerCounters.h"
#include "debug/DrawColliderWire.h"
#include "debug/arena/TestQRCode.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/gizmos/GizmoDriver.h"
#include "engine/render/gizmos/GizmoRecorder.h"
#include "tests/ui/QrCodeFrames.h"

namespace {

using engine::GizmoDraw;
using engine::GizmoKind;
using engine::Vector3;

constexpr int kColliders = 200;
constexpr int kPassesPerSide = 10;
constexpr int kDecodesPerSide = 2;

enum class Kind { Box, Sphere, Capsule };

// One collider as the plain loop knows it: its kind told once, beforehand.
struct Plain {
    Kind kind;
    const engine::Collider* collider;
    const DrawColliderWire* style;
};

// The plain loop's record of one collider's outline, as the wire copy draws it.
void RecordPlain(const Plain& p, std::vector<GizmoDraw>& out) {
    const engine::Matrix4x4 m = p.collider->transform()->localToWorldMatrix();
    auto add = [&](GizmoKind kind, const engine::Color& color, Vector3 a, Vector3 b, float radius) {
        GizmoDraw& d = out.emplace_back();
        d.kind = kind;
        d.color = color;
        d.matrix = m;
        d.a = a;
        d.b = b;
        d.radius = radius;
    };
    const DrawColliderWire& style = *p.style;
    switch (p.kind) {
        case Kind::Box: {
            const auto& box = static_cast<const engine::BoxCollider&>(*p.collider);
            const Vector3 c = box.center(), s = box.size();
            add(GizmoKind::WireCube, style.wireColor, c, s, 0);
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const Vector3 corner = c + Vector3(sx * s.x / 2, 0, sz * s.z / 2);
                    add(GizmoKind::Line, style.extendColor, corner,
                        corner + Vector3(sx * style.extendLineLength, 0, 0), 0);
                    add(GizmoKind::Line, style.extendColor, corner,
                        corner + Vector3(0, 0, sz * style.extendLineLength), 0);
                }
            break;
        }
        case Kind::Sphere: {
            const auto& sphere = static_cast<const engine::SphereCollider&>(*p.collider);
            add(GizmoKind::WireSphere, style.wireColor, sphere.center(), {}, sphere.radius());
            break;
        }
        case Kind::Capsule: {
            const auto& cap = static_cast<const engine::CapsuleCollider&>(*p.collider);
            const float r = cap.radius(), d = cap.height() / 2 - r;
            const Vector3 bottom = cap.center() - Vector3::up * d, along = Vector3::up * (2 * d);
            add(GizmoKind::WireSphere, style.wireColor, bottom, {}, r);
            add(GizmoKind::WireSphere, style.wireColor, bottom + along, {}, r);
            for (const Vector3& o :
                 {Vector3::right * -r, Vector3::right * r, Vector3::forward * -r, Vector3::forward * r})
                add(GizmoKind::Line, style.wireColor, bottom + o, bottom + o + along, 0);
            break;
        }
    }
}

// state.range(0) wired objects share the 200 colliders: one, each holding
// its colliders as children (as the debug scene wires a group), or 200,
// each wired with a collider of its own.
void BM_GizmoPass(benchmark::State& state) {
    engine::Application app;
    const int wired = static_cast<int>(state.range(0));
    std::vector<Plain> colliders;
    std::vector<DrawColliderWire*> wires;
    for (int w = 0; w < wired; ++w)
        wires.push_back(engine::GameObject::Create("Wired" + std::to_string(w))->AddComponent<DrawColliderWire>());
    for (int i = 0; i < kColliders; ++i) {
        const DrawColliderWire* wire = wires[static_cast<size_t>(i % wired)];
        engine::GameObject* go =
            wired == kColliders ? wire->gameObject() : engine::GameObject::Create("Collider", wire->transform());
        go->transform()->SetPosition({static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3});
        switch (i % 3) {
            case 0: colliders.push_back({Kind::Box, go->AddComponent<engine::BoxCollider>(), wire}); break;
            case 1: colliders.push_back({Kind::Sphere, go->AddComponent<engine::SphereCollider>(), wire}); break;
            default: {
                auto* cap = go->AddComponent<engine::CapsuleCollider>();
                cap->SetHeight(2);
                cap->SetRadius(0.5f);
                colliders.push_back({Kind::Capsule, cap, wire});
            }
        }
    }
    engine::Application::StepFrame(0.02);
    std::vector<GizmoDraw> plain;
    auto ours = [] {
        for (int k = 0; k < kPassesPerSide; ++k) engine::GizmoDriver::DrawGizmos();
        benchmark::DoNotOptimize(engine::GizmoRecorder::draws().data());
    };
    auto peer = [&] {
        for (int k = 0; k < kPassesPerSide; ++k) {
            plain.clear();
            for (const Plain& p : colliders) RecordPlain(p, plain);
        }
        benchmark::DoNotOptimize(plain.data());
    };
    // Both record the same shapes, or the comparison means nothing.
    ours();
    peer();
    if (engine::GizmoRecorder::draws().size() != plain.size())
        throw std::runtime_error("the gizmo pass and the plain loop record different shapes");
    bench::TimeAgainstPeer(state, ours, peer, "plain", 1.5);
    state.counters["draws"] = static_cast<double>(plain.size());
}

void BM_QRDecode(benchmark::State& state) {
    const int side = Zestrun::TestQRCode::kCamSize;
    const std::string text = "ARENA-ROOM-42;seat=3;token=7f3a9c";
    const std::vector<engine::Color32> frame = qr_frames::Frame(side, side, text);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryRotate(false);
    const int rowBytes = side * 4;
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
    const ZXing::ImageView view(bytes + static_cast<size_t>(side - 1) * static_cast<size_t>(rowBytes), side, side,
                                ZXing::ImageFormat::RGBX, -rowBytes);
    if (Zestrun::TestQRCode::DecodeFrame(frame, side, side) != text || ZXing::ReadBarcode(view, hints).text() != text)
        throw std::runtime_error("the benchmark's code is not read back");
    auto ours = [&] {
        for (int k = 0; k < kDecodesPerSide; ++k)
            benchmark::DoNotOptimize(Zestrun::TestQRCode::DecodeFrame(frame, side, side));
    };
    auto peer = [&] {
        for (int k = 0; k < kDecodesPerSide; ++k) benchmark::DoNotOptimize(ZXing::ReadBarcode(view, hints));
    };
    bench::TimeAgainstPeer(state, ours, peer, "zxing", 1.2);
}

}  // namespace

BENCHMARK(BM_GizmoPass)->Name("GizmoPass/200")->ArgName("wired")->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QRDecode)->Name("QRDecode/512")->Unit(benchmark::kMillisecond);
