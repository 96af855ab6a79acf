// Messages and delayed calls carrying an engine value pick the method form
// whose parameter has exactly that value's type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace {

class Aimer : public engine::Component {
    BD_REFLECT_OBJECT(Aimer)
public:
    // Entries start with the tag of the form that ran, so the one list shows both the choice of
    // method and the value that arrived.
    std::vector<std::string> heard;  // which form ran, with its value
    // The casts to int make the entry read "2:4,5"; to_string on a float would add six decimals.
    void Aim2(engine::Vector2 v) { heard.push_back("2:" + std::to_string(int(v.x)) + "," + std::to_string(int(v.y))); }
    void Aim3(engine::Vector3 v) { heard.push_back("3:" + std::to_string(int(v.z))); }
    void Aim() { heard.push_back("none"); }
};

BD_REGISTER_TYPE(Aimer)

void Aimer::Reflect(engine::TypeBuilder<Aimer>& type) {
    // Three forms share the name "Aim" and the Vector3 form is registered first, so a lookup that
    // stopped at the first matching name would hand the Vector2 message to Aim3.
    type.Base<engine::Component>()
        .Method("Aim", &Aimer::Aim3)
        .Method("Aim", &Aimer::Aim2)
        .Method("Aim", &Aimer::Aim);
}

TEST(MessageValueArg, TheFormOfTheValuesTypeIsCalled) {
    engine::Application app;
    auto* aimer = engine::GameObject::Create("Gun")->AddComponent<Aimer>();
    aimer->SendMessage("Aim", engine::ValueArgOf(engine::Vector2(4, 5)));
    aimer->SendMessage("Aim", engine::ValueArgOf(engine::Vector3(1, 2, 7)));
    aimer->SendMessage("Aim");
    EXPECT_EQ(aimer->heard, (std::vector<std::string>{"2:4,5", "3:7", "none"}));
}

}  // namespace
