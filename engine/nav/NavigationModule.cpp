/*
 * Runs the navmesh builds and owns their results. A build gathers a source's shapes, merges them
 * into one triangle list and makes a mesh from it for each agent type; the results go into
 * m_Built, which MeshesFor filters by agent. Entries leave when their source is forgotten or
 * rebuilt, when the agents change, or in MeshesFor once their source is gone.
 */
#include "engine/nav/NavigationModule.h"

#include <algorithm>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/nav/ColliderGeometrySource.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

NavigationModule::NavigationModule() : EngineModule(ModuleOrder::Navigation) {
    m_Agents = ProjectSettings::Current().agents;
    if (m_Agents.empty()) {
        NavAgentSettings humanoid;
        humanoid.name = "Humanoid";
        m_Agents.push_back(humanoid);
    }
    m_Geometry = std::make_unique<ColliderGeometrySource>();
}

NavigationModule::~NavigationModule() = default;

void NavigationModule::SetAgents(std::vector<NavAgentSettings> agents) {
    m_Agents = std::move(agents);
    // Meshes carry their agent's index, which may mean a different agent in the new list.
    m_Built.clear();
}

const NavAgentSettings* NavigationModule::FindAgent(int32_t agentTypeID) const {
    if (agentTypeID < 0 || static_cast<size_t>(agentTypeID) >= m_Agents.size()) return nullptr;
    return &m_Agents[static_cast<size_t>(agentTypeID)];
}

void NavigationModule::SetGeometrySource(std::unique_ptr<INavGeometrySource> source) { m_Geometry = std::move(source); }

void NavigationModule::Forget(const NavMeshSource* source) {
    // The address is compared and not followed, so this also works while the source is being
    // destroyed.
    std::erase_if(m_Built, [&](const Built& b) { return b.sourceKey == source; });
}

bool NavigationModule::Build(NavMeshSource& source) {
    // The old meshes go first, so a failed rebuild leaves none behind rather than outdated ones.
    Forget(&source);
    source.m_Built = false;
    std::vector<NavShape> shapes;
    if (m_Geometry) m_Geometry->Collect(source.gameObject()->scene(), source.m_Layers.value, shapes);
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::string leftOut;
    for (const NavShape& s : shapes)
        if (!AppendNavTriangles(s, vertices, triangles, buildSettings.worldExtent))
            leftOut += (leftOut.empty() ? "" : ", ") + s.name;
    if (!leftOut.empty())
        Log::Warning("NavMeshSource " + source.gameObject()->GetPath() +
                     ": shapes with non-finite bounds or beyond the world extent of " +
                     std::to_string(static_cast<int>(buildSettings.worldExtent)) + " m are left out: " + leftOut);
    // Without agents the loop never runs, and that must not count as success.
    bool all = !m_Agents.empty();
    for (size_t id = 0; id < m_Agents.size(); ++id) {
        const NavAgentSettings& agent = m_Agents[id];
        std::string error;
        std::unique_ptr<NavMeshData> data =
            NavMeshData::Build(vertices, triangles, agent, static_cast<int32_t>(id), buildSettings, error);
        if (!data) {
            Log::Warning("NavMeshSource " + source.gameObject()->GetPath() + ": no navmesh for agent \"" + agent.name +
                         "\": " + error);
            all = false;
            // One agent's failure does not stop the others: if the second of two fails, the first
            // one's mesh is kept and can be queried, though the answer is false.
            continue;
        }
        m_Built.push_back(Built{Ref<NavMeshSource>(&source), &source, std::move(data)});
    }
    source.m_Built = all;
    return all;
}

// The pointers are borrowed from m_Built and last only until their entry is dropped, so callers
// should fetch them afresh rather than store them.
std::vector<const NavMeshData*> NavigationModule::MeshesFor(int32_t agentTypeID) {
    std::erase_if(m_Built, [](const Built& b) { return !b.source; });
    std::vector<const NavMeshData*> out;
    for (const Built& b : m_Built)
        if (b.data->agentTypeID() == agentTypeID) out.push_back(b.data.get());
    return out;
}

void NavigationModule::WarnBadInput(const char* query) {
    // Only the first bad query is named; later ones stay silent, which keeps a query repeated
    // every frame from flooding the log.
    if (m_WarnedBadInput) return;
    m_WarnedBadInput = true;
    Log::Warning(std::string("NavMesh.") + query + ": a point with a NaN or infinite coordinate finds nothing");
}

void NavigationModule::OnSceneLoaded(Scene scene, LoadSceneMode) {
    for (GameObject* root : scene.GetRootGameObjects())
        for (NavMeshSource* source : root->GetComponentsInChildren<NavMeshSource>(true)) Build(*source);
}

}  // namespace engine
