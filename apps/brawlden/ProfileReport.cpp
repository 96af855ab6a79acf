/*
 * Puts the state of the profile and the publisher SDK's start into the log. OnCreated subscribes
 * to static events and OnDestroyed takes the handlers off again, so both must name the same object
 * and methods. Report is reached directly when the inventory has already finished loading,
 * otherwise through the inventory's event.
 */
#include "ProfileReport.h"

#include <string>

#include "engine/core/app/Log.h"
#include "profile/Inventory.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/CompoundInfoRes.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/LearnSkillPatternInfo.h"
#include "profile/defs/NPCInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/services/pavik/PluginManager.h"

BD_REGISTER_TYPE(ProfileReport)

namespace {

// The profile's types that only content names (the start scene and the
// definition tables): asking for each links its source, whose static
// registration then makes it known by name.
const bool kProfileTypesLinked = [] {
    // The calls matter for being made, not for what they return: each one refers to its type, and
    // the constant exists only to run them during static initialisation.
    engine::TypeOf<Inventory>();
    engine::TypeOf<OfflineManager>();
    engine::TypeOf<CharHelperInfoRes>();
    engine::TypeOf<CharInfoRes>();
    engine::TypeOf<NPCInfoRes>();
    engine::TypeOf<SupporterInfoRes>();
    engine::TypeOf<InvItemInfoRes>();
    engine::TypeOf<ChapterInfoRes>();
    engine::TypeOf<StageInfoRes>();
    engine::TypeOf<SlotItemCompoundInfoRes>();
    engine::TypeOf<ItemCompoundInfoRes>();
    engine::TypeOf<CharCompositionInfoRes>();
    engine::TypeOf<LearnSkillPatternInfo>();
    engine::TypeOf<PavikPluginMsgManager>();
    engine::TypeOf<PluginManager>();
    return true;
}();

}  // namespace

void ProfileReport::Reflect(engine::TypeBuilder<ProfileReport>& type) { type.Base<engine::Component>(); }

void ProfileReport::OnCreated() {
    PavikPluginMsgManager::initOKEvent->Add(engine::Delegate<void(const std::string&)>(this, &ProfileReport::SdkReady));
    // Loading may finish before this component is created. The flag is checked first, because a
    // handler added after the event was raised would miss it.
    if (Inventory* inv = Inventory::mainInstance(); inv && inv->loadGameFinished)
        Report();
    else
        Inventory::finishedResourceLoadEvent->Add(engine::Delegate<void()>(this, &ProfileReport::Report));
}

void ProfileReport::OnDestroyed() {
    PavikPluginMsgManager::initOKEvent->Remove(
        engine::Delegate<void(const std::string&)>(this, &ProfileReport::SdkReady));
    // This runs even when OnCreated reported directly and never added the handler, so Remove has
    // to accept a delegate that was not added.
    Inventory::finishedResourceLoadEvent->Remove(engine::Delegate<void()>(this, &ProfileReport::Report));
}

void ProfileReport::Report() {
    const Inventory* inv = Inventory::mainInstance();
    // Without a main inventory nothing is logged.
    if (!inv) return;
    const std::string characters = std::to_string(inv->charAttribArray.size()) + " characters";
    if (inv->isNewGame)
        engine::Log::Info("profile: new game, " + characters);
    else
        engine::Log::Info("profile: loaded save version " + std::to_string(inv->saveVersion) + ", " + characters);
}

void ProfileReport::SdkReady(const std::string&) { engine::Log::Info("sdk: init ok"); }
