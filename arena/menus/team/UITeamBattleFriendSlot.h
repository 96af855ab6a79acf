#pragma once
// Zestrun::UITeamBattleFriendSlot — a row of the waiting room's online
// friends (record pb::OnlineInfo): name, character picture, a grey
// background unless it is the selected friend, and the state text (Text 15
// online, Text 16 for any other OnlineState). A press selects the friend
// when it is not selected yet and redraws the list.
//
// The waiting room binds its rows to FriendRecord handles of its cached
// records, not to copies: a rebind hands each row a pointer's worth, and a
// record replaced or removed while a row shows it stays alive (unchanged)
// until the row is bound again or reset. A plain pb::OnlineInfo record is
// shown as well.

#include <any>
#include <utility>

#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

// A cached online friend, shared (read-only) by the cache and the rows that
// show it. One pointer wide and nothrow movable, so a row's std::any holds
// it in place: binding a row allocates nothing. Empty only when default-made.
// The count is not atomic: the cache and the rows live on the main thread,
// as every UI object does.
class FriendRecord {
public:
    FriendRecord() noexcept = default;
    explicit FriendRecord(pb::OnlineInfo info) : m_Block(new Block{std::move(info), 1}) {}
    FriendRecord(const FriendRecord& other) noexcept : m_Block(other.m_Block) {
        if (m_Block) ++m_Block->refs;
    }
    FriendRecord(FriendRecord&& other) noexcept : m_Block(std::exchange(other.m_Block, nullptr)) {}
    FriendRecord& operator=(FriendRecord other) noexcept {
        std::swap(m_Block, other.m_Block);
        return *this;
    }
    ~FriendRecord() {
        if (m_Block && --m_Block->refs == 0) delete m_Block;
    }

    const pb::OnlineInfo* get() const noexcept { return m_Block ? &m_Block->info : nullptr; }
    const pb::OnlineInfo* operator->() const noexcept { return get(); }
    explicit operator bool() const noexcept { return m_Block != nullptr; }

private:
    struct Block {
        pb::OnlineInfo info;
        long refs;
    };
    Block* m_Block = nullptr;
};

class UITeamBattleFriendSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UITeamBattleFriendSlot)
public:
    engine::Ref<engine::UIText> m_PlayerName;
    engine::Ref<engine::Image> m_HeadIcon;
    engine::Ref<engine::GameObject> m_GrayBg;
    engine::Ref<engine::GameObject> m_GrayIconBg;
    engine::Ref<engine::UIText> m_PlayerState;

    // A record other than a FriendRecord (not null) or a pb::OnlineInfo
    // shows as an empty row.
    void SetupSlot(std::any slotData) override;
    void OnBtnClick();

    // The friend shown, null before a record was set.
    const pb::OnlineInfo* Info() const;
};

}  // namespace Zestrun
