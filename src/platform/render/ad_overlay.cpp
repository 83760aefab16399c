// Placement of the ad overlay's parts.
#include "platform/render/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// Works in pixels with y growing upward, so a Top banner ends at y = h. Visibility plays no part:
// all rectangles are filled in whether or not their part is shown. Drawing and hit testing both
// take the close button from here, which keeps the touch area on the drawn circle.
AdOverlayLayout layoutAdOverlay(const AdOverlay& overlay, int screenWidth, int screenHeight) {
    AdOverlayLayout l;
    // A zero or negative size counts as one pixel, so the scale below stays positive.
    const float w = static_cast<float>(std::max(1, screenWidth)), h = static_cast<float>(std::max(1, screenHeight));
    // The scale follows the width alone: at 1080 pixels wide one dp is 3 pixels.
    const float dp = w / 360.0f;
    // Capped at the full width and a quarter of the height. On 1080 x 1920, a 320 x 50 dp banner
    // becomes 960 x 150 pixels, and bx is 60.
    const Vec2 bannerSize = glm::min(overlay.banner.sizeDp * dp, Vec2(w, h * 0.25f));
    const float bx = (w - bannerSize.x) * 0.5f;
    if (overlay.banner.position == BannerPosition::Top) {
        l.bannerMin = {bx, h - bannerSize.y};
        l.bannerMax = {bx + bannerSize.x, h};
    } else {
        l.bannerMin = {bx, 0};
        l.bannerMax = {bx + bannerSize.x, bannerSize.y};
    }
    const float margin = 24 * dp;
    l.cardMin = {margin, h * 0.18f};
    l.cardMax = {w - margin, h * 0.82f};
    const float close = 36 * dp;
    l.closeMax = {w - 10 * dp, h - 10 * dp};
    l.closeMin = l.closeMax - Vec2(close);
    return l;
}

// False while the ad is hidden or its countdown still runs. `p` must use the layout's upward y;
// edges count as hits.
bool adCloseButtonHit(const AdOverlay& overlay, int screenWidth, int screenHeight, const Vec2& p) {
    if (!overlay.fullScreen.visible || overlay.fullScreen.closeInSeconds > 0) return false;
    const AdOverlayLayout l = layoutAdOverlay(overlay, screenWidth, screenHeight);
    return p.x >= l.closeMin.x && p.x <= l.closeMax.x && p.y >= l.closeMin.y && p.y <= l.closeMax.y;
}

namespace {

// Leaves `kind` at its default, unlike text().
UiDrawCommand rect(Vec2 min, Vec2 max, Color c, float radius, float shadow = 0) {
    UiDrawCommand i;
    i.min = min;
    i.max = max;
    i.color = c;
    i.cornerRadius = radius;
    i.shadowOpacity = shadow;
    i.shadowBlur = radius * 0.6f + 4;
    return i;
}

UiDrawCommand text(Vec2 min, Vec2 max, std::string s, float size, Color c, bool bold, UiTextAlign align = UiTextAlign::Center) {
    UiDrawCommand i;
    i.kind = UiDrawKind::Text;
    i.min = min;
    i.max = max;
    i.text = std::move(s);
    i.fontSize = size;
    i.color = c;
    i.bold = bold;
    i.align = align;
    return i;
}

// Rounds up, so 0.2 s left still reads "1"; negative times read "0".
std::string seconds(float s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, s)))); }

}  // namespace

// Appends back to front, keeping what `out` already holds. The banner goes in before the
// full-screen dimming, so that a full-screen ad covers it.
void appendAdOverlayItems(const AdOverlay& overlay, int screenWidth, int screenHeight, std::vector<UiDrawCommand>& out) {
    const bool banner = overlay.banner.visible, full = overlay.fullScreen.visible;
    if (!banner && !full) return;
    const AdOverlayLayout l = layoutAdOverlay(overlay, screenWidth, screenHeight);
    const float w = static_cast<float>(std::max(1, screenWidth)), h = static_cast<float>(std::max(1, screenHeight));
    const float dp = w / 360.0f;
    const Color ink{0.22f, 0.17f, 0.14f, 1}, badge{1.0f, 0.78f, 0.25f, 1};

    if (banner) {
        out.push_back(rect(l.bannerMin, l.bannerMax, overlay.banner.color, 0));
        const float bh = l.bannerMax.y - l.bannerMin.y;
        const Vec2 bmin = l.bannerMin + Vec2(6 * dp, bh - 6 * dp - 14 * dp);
        out.push_back(rect(bmin, bmin + Vec2(22 * dp, 14 * dp), badge, 4 * dp));
        out.push_back(text(bmin, bmin + Vec2(22 * dp, 14 * dp), "Ad", 10 * dp, ink, true));
        // Starts at 32 dp to clear the badge, which ends at 6 + 22 = 28 dp.
        out.push_back(text(l.bannerMin + Vec2(32 * dp, 0), l.bannerMax - Vec2(8 * dp, 0), overlay.banner.text, 15 * dp, ink, false));
    }
    if (!full) return;
    const auto& f = overlay.fullScreen;
    out.push_back(rect({0, 0}, {w, h}, {0.08f, 0.06f, 0.05f, 0.78f}, 0));
    out.push_back(rect(l.cardMin, l.cardMax, {1.0f, 0.98f, 0.95f, 1}, 26 * dp, 0.35f));
    const Vec2 cmin = l.cardMin, cmax = l.cardMax;
    const Vec2 badgeMin{cmin.x + 16 * dp, cmax.y - 16 * dp - 20 * dp};
    out.push_back(rect(badgeMin, badgeMin + Vec2(32 * dp, 20 * dp), badge, 6 * dp));
    out.push_back(text(badgeMin, badgeMin + Vec2(32 * dp, 20 * dp), "Ad", 13 * dp, ink, true));
    // The picture of the advertised thing: a warm panel in the card's upper half.
    const Vec2 artMin{cmin.x + 20 * dp, cmin.y + (cmax.y - cmin.y) * 0.42f}, artMax{cmax.x - 20 * dp, cmax.y - 48 * dp};
    // The panel stops 48 dp below the card's top because the badge occupies 16 to 36 dp there.
    out.push_back(rect(artMin, artMax, {1.0f, 0.80f, 0.58f, 1}, 18 * dp));
    out.push_back(text(artMin, artMax, f.title, 30 * dp, {0.55f, 0.27f, 0.12f, 1}, true));
    // The 70 dp left below the message hold the reward bar (24 to 36 dp) and its label (42 to 66
    // dp).
    if (!f.message.empty())
        out.push_back(text({cmin.x + 24 * dp, cmin.y + 70 * dp}, {cmax.x - 24 * dp, artMin.y - 12 * dp}, f.message, 17 * dp, ink, false));
    if (f.kind == FullScreenAdKind::Rewarded) {
        const Vec2 barMin{cmin.x + 24 * dp, cmin.y + 24 * dp}, barMax{cmax.x - 24 * dp, cmin.y + 36 * dp};
        out.push_back(rect(barMin, barMax, {0.88f, 0.84f, 0.80f, 1}, 6 * dp));
        // Clamping keeps the fill inside its track: on a 792-pixel track, 0.25 fills 198 pixels
        // and 1.5 fills all 792.
        const float p = std::clamp(f.progress, 0.0f, 1.0f);
        if (p > 0) out.push_back(rect(barMin, {barMin.x + (barMax.x - barMin.x) * p, barMax.y}, {1.0f, 0.55f, 0.25f, 1}, 6 * dp));
        // The label follows the remaining seconds, not `progress`, so the caller must keep the two
        // in step.
        const std::string label = f.rewardInSeconds > 0 ? "Reward in " + seconds(f.rewardInSeconds) + " s" : "Reward earned!";
        out.push_back(text({cmin.x, barMax.y + 6 * dp}, {cmax.x, barMax.y + 30 * dp}, label, 15 * dp, ink, true));
    }
    // The close button, or the seconds until it comes.
    const bool closable = f.closeInSeconds <= 0;
    // `closable` must match the countdown test in adCloseButtonHit(), or the cross would show
    // while taps are refused. Half the width as radius makes the square a circle.
    out.push_back(rect(l.closeMin, l.closeMax, {0.1f, 0.08f, 0.07f, closable ? 0.85f : 0.55f}, (l.closeMax.x - l.closeMin.x) * 0.5f));
    out.push_back(text(l.closeMin, l.closeMax, closable ? "\u00d7" : seconds(f.closeInSeconds), (closable ? 26 : 16) * dp,
                       {1, 1, 1, 1}, true));
}

}  // namespace velmora
