#pragma once
// ProfileReport — the start page's narrator: once the profile has loaded or
// built itself, logs which it was and how many characters it holds, so a
// run of the start scene shows the save file at work; and logs
// "sdk: init ok" when the publisher SDK reports its init.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class ProfileReport : public engine::Component {
    BD_REFLECT_OBJECT(ProfileReport)
public:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Report();
    void SdkReady(const std::string& param);
};
