/*
 * Gives a component type a check of its own that runs when content is loaded, then loads one file
 * with a value at the upper limit and one just past it. The exception from the check comes back as
 * a load error with file and place.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/Resources.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"

// A component that checks its authored value once loaded.
class Gauge : public engine::Component {
    BD_REFLECT_OBJECT(Gauge)
public:
    int32_t m_Level = 0;   // must lie in 0..7
    bool m_Settled = false;  // the check ran
};
BD_REGISTER_TYPE(Gauge)
void Gauge::Reflect(engine::TypeBuilder<Gauge>& type) {
    type.Base<engine::Component>().Field("m_Level", &Gauge::m_Level).Settle([](Gauge& g) {
        // Thrown before m_Settled is set, so the flag stands for a passed check. The pointer in
        // the error ends at "fields", since the check concerns the component as a whole.
        if (g.m_Level < 0 || g.m_Level > 7) throw ArgumentOutOfRangeException("level " + std::to_string(g.m_Level) + " outside 0..7");
        g.m_Settled = true;
    });
}

namespace content_test {
namespace {

TEST_F(ContentFixture, AComponentsCheckRefusesItsValuesWithFileAndPointer) {
    Write("resources/Good.json", R"({"objects": [{"name": "G", "components": [{"type": "Gauge", "fields": {"m_Level": 7}}]}]})");
    auto* good = engine::Resources::Load<Gauge>("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->m_Settled);
    Write("resources/Bad.json", R"({"objects": [{"name": "G", "children": [{"name": "H",
        "components": [{"type": "Gauge", "fields": {"m_Level": 8}}]}]}]})");
    std::string error;
    EXPECT_EQ(engine::Resources::TryLoad("Bad", error), nullptr);
    EXPECT_NE(error.find("Bad.json: /objects/0/children/0/components/0/fields: level 8 outside 0..7"), std::string::npos) << error;
}

}  // namespace
}  // namespace content_test
