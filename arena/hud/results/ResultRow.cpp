/*
 * Fills a result row's widgets from one ranking entry, choosing the own-player look by comparing
 * the entry's id with the room's PlayerIndex; null widgets are skipped.
 */
#include "arena/hud/results/ResultRow.h"

#include "arena/hud/ranking/HeadIcon.h"
#include "arena/room/LobbyManager.h"
#include "engine/core/object/GameObject.h"
#include "foundation/text/CompositeFormat.h"

namespace Zestrun {

void FillResultRow(const Pb::RankInfo& entry, const char* ownColour, engine::UIText* name, engine::UIText* score,
                   engine::Button* like, engine::Image* face, bool faceNeedsAttrib) {
    const LobbyManager* room = LobbyManager::I();
    const bool own = room && entry.id() == room->PlayerIndex;
    // The {0} stays in the string for Format to fill: "orange" and a score of 70 give
    // "<color=orange>70</color>".
    const std::string colour = std::string("<color=") + ownColour + ">{0}</color>";
    if (score) score->SetText(own ? CompositeFormat::Format(colour, entry.score()) : std::to_string(entry.score()));
    if (name) name->SetText(own ? CompositeFormat::Format(colour, entry.name()) : entry.name());
    if (like) like->gameObject()->SetActive(!own);
    if (face)
        if (engine::Sprite* picture = HeadIconOf(entry.id(), faceNeedsAttrib)) face->SetSprite(picture);
}

}  // namespace Zestrun
