#pragma once
// captureScreenshot — a screenshot key: Shift+P would save the screen into
// "png/<yyyy-MM-dd hhmmss>.png" of the data folder. At creation it destroys
// its own object, so it never acts; at destruction it clears the instance
// it registered as.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class captureScreenshot : public engine::Component {
    BD_REFLECT_OBJECT(captureScreenshot)
public:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // The registered instance (never set: the component removes itself first).
    static captureScreenshot* _instance();
    // The file a capture at this moment goes to.
    static std::string ShotName();

    std::string m_Name = "hh";  // a name it keeps and never uses
};
