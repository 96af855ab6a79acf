#pragma once
// engine::UIMesh — the vertices and triangles a graphic builds. Nothing is
// drawn; tests and tools read the built meshes back.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A vertex; the channels a builder does not set keep the default vertex's
// values (normal facing the viewer, tangent along x, further texture
// channels zero).
struct UIVertex {
    Vector3 position;               // in the graphic's own space
    Color color;                    // vertex colour (graphic colour times group alpha is applied when drawn)
    Vector2 uv;                     // texture coordinate
    Vector3 normal{0, 0, -1};       // towards the viewer
    Vector4 tangent{1, 0, 0, -1};   // along x
    Vector2 uv1;                    // second texture channel
    Vector2 uv2;                    // third texture channel
    Vector2 uv3;                    // fourth texture channel

    // The vertex every builder starts from.
    static UIVertex simpleVert() { return UIVertex{}; }
};

class UIMesh {
public:
    std::vector<UIVertex> vertices;  // in build order
    std::vector<int32_t> indices;    // three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void AddVertex(const Vector3& position, const Color& color, const Vector2& uv) {
        UIVertex v = UIVertex::simpleVert();
        v.position = position;
        v.color = color;
        v.uv = uv;
        vertices.push_back(v);
    }
    void AddTriangle(int32_t a, int32_t b, int32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // A quad of four new vertices (bottom left, top left, top right, bottom right).
    void AddQuad(const Vector2& min, const Vector2& max, const Color& color, const Vector2& uvMin,
                 const Vector2& uvMax) {
        const int32_t at = static_cast<int32_t>(vertices.size());
        AddVertex(Vector3(min.x, min.y, 0), color, uvMin);
        AddVertex(Vector3(min.x, max.y, 0), color, Vector2(uvMin.x, uvMax.y));
        AddVertex(Vector3(max.x, max.y, 0), color, uvMax);
        AddVertex(Vector3(max.x, min.y, 0), color, Vector2(uvMax.x, uvMin.y));
        AddTriangle(at, at + 1, at + 2);
        AddTriangle(at + 2, at + 3, at);
    }
    size_t vertexCount() const { return vertices.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
