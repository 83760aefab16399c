// What the level controller asks of the ad placements: the ad of a place in the level, and the
// rewarded offer after a failure. The ads folder builds on the level flow, so the level reaches
// its placement manager through this interface, published while one lives (`current`).
#pragma once

namespace velmora {

// The places at which an ad may be asked for.
enum class adLocation {
    MainMenu = 0,
    ModeSelection = 1,
    LevelSelection = 2,
    Store = 3,
    Loading = 4,
    Pause = 5,
    Resume = 6,
    GamePlay = 7,
    LevelComplete = 8,
    LevelFail = 9,
    Restart = 10,
    RewardedVideo = 11,
};

class AdPlacements {
public:
    // The live placement manager, or null (no ads in this run).
    static inline AdPlacements* current = nullptr;

    virtual void showAd(adLocation Location) = 0;
    virtual void ShowRewardedAd() = 0;

protected:
    ~AdPlacements() = default;
};

}  // namespace velmora
