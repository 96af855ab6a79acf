#pragma once
// The controls' tests: the room replica with the content's templates on a
// floor, members made as the server makes them, and the frames the
// controls hand to the network manager read back by command id.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arena/room/LobbyManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/time/Time.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/pb.pb.h"
#include "tests/arena/room/RoomWithContent.h"

namespace arena_control {

struct SentFrame {
    uint16_t id = 0;
    std::vector<uint8_t> payload;
    template <class M>
    M As() const {
        M m;
        m.ParseFromArray(payload.data(), static_cast<int>(payload.size()));
        return m;
    }
};

// A member at full health (100 of 100).
inline std::shared_ptr<Pb::CreateCharInfo> Member(uint32_t index, float x, float z, uint32_t team = 0) {
    auto m = arena_room::Member(index, x, z, team);
    m->mutable_unitattrib()->set_curhp(100);
    return m;
}

class ControlFixture {
public:
    ControlFixture() { room = arena_room::MakeRoomWithContent(app, loader); }

    // Takes the frames sent since the last call, oldest first.
    static std::vector<SentFrame> TakeSent() {
        std::vector<SentFrame> out;
        auto& queue = Zestrun::NetworkManager::I()->m_SendQueue;
        for (const auto& bytes : queue) {
            SentFrame f;
            f.id = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
            f.payload.assign(bytes.begin() + 4, bytes.end());
            out.push_back(std::move(f));
        }
        queue.clear();
        return out;
    }
    static void Frame() { engine::Application::StepFrame(engine::Time::fixedDeltaTime()); }

    engine::Application app;  // made first, gone last
    engine::ContentLoader loader{BD_CONTENT_DIR};
    Zestrun::LobbyManager* room = nullptr;
};

}  // namespace arena_control
