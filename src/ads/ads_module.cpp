// The advertising type table.
#include "ads/ads_module.h"

#include "ads/ads_calling_script.h"
#include "ads/ads_manager.h"
#include "ads/banner_room.h"
#include "ads/banner_status.h"
#include "ads/concent_and_policy.h"
#include "ads/mob_ads_network.h"
#include "ads/new_behaviour_script.h"
#include "ads/rewarded_video.h"

namespace velmora {

// Fills the type registry with the advertising enums and components, tying each C++ type to the
// string that stands for it in scene data. The module entry at the end only points to this
// function, so nothing is registered until that pointer is called. The strings are a contract with
// the scene files: renaming one here cuts off the data that still uses the old name.
void registerAdsTypes(TypeRegistry& r) {
    r.addEnum<adLocation>("adLocation", {
        {"MainMenu", adLocation::MainMenu}, {"ModeSelection", adLocation::ModeSelection},
        {"LevelSelection", adLocation::LevelSelection}, {"Store", adLocation::Store},
        {"Loading", adLocation::Loading}, {"Pause", adLocation::Pause}, {"Resume", adLocation::Resume},
        {"GamePlay", adLocation::GamePlay}, {"LevelComplete", adLocation::LevelComplete},
        {"LevelFail", adLocation::LevelFail}, {"Restart", adLocation::Restart},
        {"RewardedVideo", adLocation::RewardedVideo},
    });
    r.addEnum<BannerStatus>("BannerStatus", {{"Show", BannerStatus::Show}, {"Hide", BannerStatus::Hide}});
    // A nested enum, registered under its bare name without the RewardedVideo prefix.
    r.addEnum<RewardedVideo::ActiveScene>("ActiveScene", {
        {"MainMenu", RewardedVideo::ActiveScene::MainMenu}, {"Selection", RewardedVideo::ActiveScene::Selection},
        {"Level", RewardedVideo::ActiveScene::Level}, {"Gameplay", RewardedVideo::ActiveScene::Gameplay},
    });
    r.addComponent<MobAdsNetwork>("MobAdsNetwork");
    r.addComponent<AdsManager>("AdsManager");
    r.addComponent<AdsCallingScript>("AdsCallingScript");
    r.addComponent<ConcentAndPolicy>("ConcentAndPolicy");
    r.addComponent<NewBehaviourScript>("NewBehaviourScript");
    r.addComponent<RewardedVideo>("RewardedVideo");
    r.addComponent<BannerRoom>("BannerRoom");
}

// Designated initialisers: members of Module not named here keep their defaults.
const Module modules::ads{
    .name = "ads",
    .registerTypes = registerAdsTypes,
};

}  // namespace velmora
