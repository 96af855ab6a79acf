#pragma once
// engine::NavigationModule — the Application's navigation: agent settings,
// the geometry source, and the meshes every NavMeshSource built.
//
// At OnSceneLoaded it builds the sources of the loaded scene (in tree
// order, inactive objects included: a hidden source still describes its
// scene). Meshes are kept per source and agent type, in build order, and
// dropped when their source is destroyed or rebuilt. NavMesh's queries read
// them through GetModule<NavigationModule>().

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/EngineModule.h"
#include "engine/core/object/Ref.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavShape.h"

namespace engine {

class NavMeshSource;

class NavigationModule : public EngineModule {
public:
    NavigationModule();
    ~NavigationModule() override;

    // Agent types; an agent type id is the index in this list, the first
    // (0) the default of area-mask queries. The project settings' agents
    // when the module is made, else one "Humanoid" (radius 0.5, height 2).
    // Changing them drops every mesh; sources build again on request.
    void SetAgents(std::vector<NavAgentSettings> agents);
    const std::vector<NavAgentSettings>& agents() const { return m_Agents; }
    const NavAgentSettings* FindAgent(int32_t agentTypeID) const;

    // Where the shapes come from; without one every build finds no ground.
    void SetGeometrySource(std::unique_ptr<INavGeometrySource> source);
    INavGeometrySource* geometrySource() const { return m_Geometry.get(); }

    NavBuildSettings buildSettings;  // voxel sizes of every build

    // Builds `source`'s meshes (NavMeshSource::Build).
    bool Build(NavMeshSource& source);
    // The meshes of living sources for one agent type, in build order.
    std::vector<const NavMeshData*> MeshesFor(int32_t agentTypeID);
    // Warns once per Application about a query with a NaN or infinite point.
    void WarnBadInput(const char* query);

    void OnSceneLoaded(Scene scene, LoadSceneMode mode) override;

    struct Built {
        Ref<NavMeshSource> source;                  // who built it
        const NavMeshSource* sourceKey = nullptr;   // to find it again once the source is gone
        std::unique_ptr<NavMeshData> data;          // one agent type's mesh
    };

    void Forget(const NavMeshSource* source);

private:
    std::vector<NavAgentSettings> m_Agents;          // agent types, default first
    std::unique_ptr<INavGeometrySource> m_Geometry;  // shapes of a scene
    std::vector<Built> m_Built;                      // meshes in build order
    bool m_WarnedBadInput = false;                   // NaN warning given
};

}  // namespace engine
