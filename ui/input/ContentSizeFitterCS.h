#pragma once
// ContentSizeFitterCS — a content-size fitter that sizes its rect only while
// it is active and enabled; a disabled fitter leaves the size as it is even
// when a layout pass still reaches it.

#include "engine/ui/layout/ContentSizeFitter.h"

class ContentSizeFitterCS : public engine::ContentSizeFitter {
    BD_REFLECT_OBJECT(ContentSizeFitterCS)
public:
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};
