/*
 * Registers the arena's trail types with reflection and adds one behaviour to the shared trail
 * classes. Trail3D and TrailMeshSample only pass on their base's fields, while TrailMesh overrides
 * applySampleCustomization to recolour an after-image.
 */
#include "fx/arena/ZestrunTrails.h"

BD_REGISTER_TYPE(Zestrun::Trail3D)
BD_REGISTER_TYPE(Zestrun::TrailMeshSample)
BD_REGISTER_TYPE(Zestrun::TrailMesh::SampleCustomization)
BD_REGISTER_TYPE(Zestrun::TrailMesh)

namespace Zestrun {

void Trail3D::Reflect(engine::TypeBuilder<Trail3D>& type) { type.Base<RibbonTrail>(); }

void TrailMeshSample::Reflect(engine::TypeBuilder<TrailMeshSample>& type) { type.Base<AfterImage>(); }

void TrailMesh::SampleCustomization::Reflect(engine::TypeBuilder<SampleCustomization>& type) {
    type.Field("customizeColor", &SampleCustomization::customizeColor)
        .Field("startColor", &SampleCustomization::startColor)
        .Field("endColor", &SampleCustomization::endColor);
}

void TrailMesh::Reflect(engine::TypeBuilder<TrailMesh>& type) {
    type.Base<AfterImageTrail>().Field("sampleCustomization", &TrailMesh::sampleCustomization);
}

void TrailMesh::applySampleCustomization(AfterImage& sample) {
    // The empty test must come before front(), which is undefined on an empty container. An
    // after-image without colour entries is left as it is.
    if (!sampleCustomization.customizeColor || sample.materialColorEndProperty.empty()) return;
    sample.materialColorEndProperty.front().startValue = sampleCustomization.startColor;
    sample.materialColorEndProperty.front().endValue = sampleCustomization.endColor;
}

}  // namespace Zestrun
