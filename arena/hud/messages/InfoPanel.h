#pragma once
// Zestrun::InfoPanel — the match's message list (at most 7 lines): a kill
// message for every kill of two members the replica knows (text 1 of group
// Text with the killer's, the victim's and the gun's name, empty when the
// gun has no definition) and the server's announcements (type 0: text 2;
// type 1 with intParam1 4, 8 or 10: texts 3, 4, 5; anything else adds
// nothing). It listens only while shown. strParam1 is shown as sent.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "arena/hud/messages/UIMessageList.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class InfoPanel : public UIMessageList {
    BD_REFLECT_OBJECT(InfoPanel)
public:
    static constexpr size_t kCapacity = 7;

    void onKillEvent(uint32_t victim, uint32_t killer, uint32_t gunType);
    void onInGameAnoncement(std::shared_ptr<Pb::InGameAnoncement> msg);

protected:
    size_t Capacity() const override { return kCapacity; }
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool m_Listening = false;
};

}  // namespace Zestrun
