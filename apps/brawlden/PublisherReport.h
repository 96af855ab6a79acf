#pragma once
// PublisherReport — the start page's word on the publisher SDK: logs
// "sdk: init ok" when the SDK reports its init.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class PublisherReport : public engine::Component {
    BD_REFLECT_OBJECT(PublisherReport)
protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnInitOK(const std::string& param);
};
