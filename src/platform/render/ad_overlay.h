// The ads the ads SDK is showing now, as plain data that the renderer draws over everything: a
// banner strip, and one full-screen ad (an interstitial with a close button after a few seconds,
// or a rewarded video with a countdown). layoutAdOverlay() places them, so the SDK hit-tests its
// close button against the same rects that are drawn, with or without a renderer.
#pragma once

#include <string>

#include <vector>

#include "platform/core/math.h"
#include "platform/render/ui_draw_command.h"

namespace velmora {

enum class BannerPosition { Top, Bottom };
enum class FullScreenAdKind { Interstitial, Rewarded };

struct AdOverlay {
    struct Banner {
        bool visible = false;
        BannerPosition position = BannerPosition::Bottom;
        Vec2 sizeDp{320, 50};  // density-independent pixels; one dp is screen width / 360
        std::string text = "Test banner";
        Color color{0.98f, 0.97f, 0.94f, 1};
    } banner;

    struct FullScreen {
        bool visible = false;
        FullScreenAdKind kind = FullScreenAdKind::Interstitial;
        std::string title = "Test ad";
        std::string message;
        // Seconds until the close button appears (0 or less: shown now).
        float closeInSeconds = 0;
        // Rewarded: seconds until the reward is earned, and the video's progress 0..1.
        float rewardInSeconds = 0;
        float progress = 0;
    } fullScreen;
};

// Screen rects of the overlay's parts in pixels, origin bottom-left (min, max).
struct AdOverlayLayout {
    Vec2 bannerMin{0}, bannerMax{0};
    Vec2 cardMin{0}, cardMax{0};    // the full-screen ad's content card
    Vec2 closeMin{0}, closeMax{0};  // the close button
};

AdOverlayLayout layoutAdOverlay(const AdOverlay& overlay, int screenWidth, int screenHeight);
// True when `screenPoint` falls on the full-screen ad's close button and it is shown.
bool adCloseButtonHit(const AdOverlay& overlay, int screenWidth, int screenHeight, const Vec2& screenPoint);
// The overlay as UI items (drawn after the game's UI): banner, dimmed screen, card, countdowns.
void appendAdOverlayItems(const AdOverlay& overlay, int screenWidth, int screenHeight, std::vector<UiDrawCommand>& out);

}  // namespace velmora
