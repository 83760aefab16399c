// The ads SDK's calls, its hand-over of answers at the start of each frame, and the ad on screen.
#include "platform/adsdk/ads_sdk.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/adsdk/internal/network_runner.h"
#include "platform/core/engine.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/render_world.h"

namespace velmora {

// Runs the main-thread side of the ads SDK. Each load, show, finish or initialise becomes a
// numbered job for the runner plus an entry in pending_ holding its due time, and the two are
// matched again by seq. beginFrame collects the entries whose time has come and passes them to
// deliver, which updates the ad's flags and screen_ before raising the event. It then advances the
// full-screen ad, tests presses against it and refills the overlay. A full-screen ad can be shown
// only after its Loaded answer has been delivered, and only while screenClaimedBy_ is 0.
const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "?";
}

const char* adEventName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded: return "loaded";
        case AdEventKind::FailedToLoad: return "failedToLoad";
        case AdEventKind::Opening: return "opening";
        case AdEventKind::FailedToShow: return "failedToShow";
        case AdEventKind::EarnedReward: return "earnedReward";
        case AdEventKind::Closed: return "closed";
        case AdEventKind::LeftApplication: return "leftApplication";
    }
    return "?";
}

// ---- requests and events ------------------------------------------------------------------------

bool AdRequest::nonPersonalised() const {
    // Only the exact value "1" counts; a missing key or a value such as "true" gives false.
    auto it = extras_.find("npa");
    return it != extras_.end() && it->second == "1";
}

AdRequestBuilder& AdRequestBuilder::addKeyword(std::string keyword) {
    request_.keywords_.push_back(std::move(keyword));
    return *this;
}

// A repeated key overwrites its earlier value, whereas addKeyword keeps duplicates.
AdRequestBuilder& AdRequestBuilder::addExtra(std::string key, std::string value) {
    request_.extras_[std::move(key)] = std::move(value);
    return *this;
}

// subscribe and unsubscribe change handlers_ and signal_ together, so handlers_ can be the longer
// only when the signal has dropped connections of dead owners. With 3 handlers and 2 connections
// left, the sweep runs; with equal sizes it is skipped.
void AdEvent::raise(const AdEventArgs& args) {
    signal_.emit(args);
    // Forget the pairs whose connection went with its owner, so subscriptions do not pile up.
    if (handlers_.size() > signal_.size())
        std::erase_if(handlers_, [](const Handler& h) { return !h.alive.alive(); });
}

// ---- ad objects -----------------------------------------------------------------------------------

void AdObject::load(const AdRequest& request) {
    if (destroyed_ || !sdk_) return;
    sdk_->submitLoad(*this, request);
}

// The flags are set before the sdk_ test, so an object still becomes destroyed after the SDK has
// gone. Answers already pending are not cancelled here; deliver discards them when they fall due.
void AdObject::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    if (!sdk_) return;
    sdk_->traceCall("destroy", this);
    sdk_->releaseScreen(id_);
    sdk_->overlayStale_ = true;
}

// The call is traced even on a destroyed banner, but the flag then stays as it was. Drawing
// changes at the next beginFrame, when the stale overlay is refilled.
void BannerView::show() {
    if (!sdk_) return;
    sdk_->traceCall("show", this);
    sdk_->overlayStale_ = true;
    if (!destroyed_) visible_ = true;
}

void BannerView::hide() {
    if (!sdk_) return;
    sdk_->traceCall("hide", this);
    sdk_->overlayStale_ = true;
    if (!destroyed_) visible_ = false;
}

bool BannerView::isShown() const { return loaded_ && visible_ && !destroyed_ && sdk_; }

// Turns false as soon as a show is accepted, before the Opening event, because submitShow sets
// spent_ at once.
bool FullScreenAd::isLoaded() {
    if (sdk_) sdk_->traceCall("isLoaded", this);
    return loaded_ && !spent_ && !destroyed_ && sdk_;
}

void FullScreenAd::show() {
    if (!sdk_) return;
    sdk_->traceCall("show", this);
    if (!destroyed_) sdk_->submitShow(*this);
}

namespace {
// Pre-increment makes the first id 1, and the atomic keeps ids distinct even if SDKs are made on
// different threads.
uint64_t nextRunId() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}
}  // namespace

// ---- the SDK --------------------------------------------------------------------------------------

AdsSdk::AdsSdk(Engine& engine, const AdNetworkSettings& settings, std::unique_ptr<NetworkRunner> runner)
    : engine_(engine), runId_(nextRunId()), settings_(settings), runner_(std::move(runner)) {
    // The render world must already be in the engine here, since the choice is made once. Without
    // one, the private overlay lets layout, close hits and bannerHeight work just the same.
    if (RenderWorld* rw = engine.system<RenderWorld>()) {
        overlay_ = &rw->adOverlay();
    } else {
        ownOverlay_ = std::make_unique<AdOverlay>();
        overlay_ = ownOverlay_.get();
    }
}

AdsSdk::~AdsSdk() {
    // Ad objects may outlive the SDK (the game keeps them in class-wide fields): they go quiet.
    for (auto& [id, weak] : objects_)
        if (auto ad = weak.lock()) ad->sdk_ = nullptr;
    screen_.ad.reset();
    // The runner stops its thread now, without waiting for the answers still owed.
    runner_.reset();
}

double AdsSdk::now() const { return engine_.time().realtimeSinceStartup(); }

Reachability AdsSdk::reachability() const { return engine_.app().reachability(); }

// npa and event are written as null when they do not apply, while the consent key appears only
// when a value was passed.
void AdsSdk::traceCall(const char* op, const AdObject* ad, std::optional<bool> npa, std::optional<bool> consent) {
    Trace& t = engine_.trace();
    if (!t.enabled()) return;
    Json j{{"op", op},
           {"format", ad ? Json(adFormatName(ad->format())) : Json(nullptr)},
           {"unit", ad ? Json(ad->unit()) : Json(nullptr)},
           {"npa", npa ? Json(*npa) : Json(nullptr)},
           {"event", nullptr}};
    if (consent) j["consent"] = *consent;
    t.emit("ad", std::move(j));
}

void AdsSdk::traceEvent(const AdObject* ad, const char* event) {
    Trace& t = engine_.trace();
    if (!t.enabled()) return;
    t.emit("ad", {{"op", "event"},
                  {"format", ad ? Json(adFormatName(ad->format())) : Json(nullptr)},
                  {"unit", ad ? Json(ad->unit()) : Json(nullptr)},
                  {"npa", nullptr},
                  {"event", event}});
}

void AdsSdk::initialize(std::function<void()> onComplete, const Component* owner) {
    traceCall("initialize", nullptr);
    NetworkJob job;
    job.kind = NetworkJob::Kind::Initialize;
    job.seq = ++lastSeq_;
    // The entry has no target and targetId 0, since no ad object is involved. A null owner becomes
    // a permanent one, so the owner test in deliver then never blocks the callback.
    pending_.push_back({job.seq, now() + settings_.latency, {}, 0, std::move(onComplete), owner ? Owner(owner) : Owner::permanent()});
    runner_->submit(std::move(job));
}

void AdsSdk::setMediationConsent(bool consent) {
    traceCall("consent", nullptr, std::nullopt, consent);
    mediationConsent_ = consent;
}

// objects_ holds weak pointers, so registering an ad does not keep it alive; the caller must hold
// the returned pointer. Ids rise with each creation, so the map's order is creation order, which
// fillOverlay relies on.
template <class T>
std::shared_ptr<T> AdsSdk::adopt(std::shared_ptr<T> ad) {
    // Forget the objects that are gone, so a long run does not pile them up.
    std::erase_if(objects_, [](const auto& kv) { return kv.second.expired(); });
    objects_[ad->id()] = ad;
    return ad;
}

std::shared_ptr<BannerView> AdsSdk::createBanner(const std::string& unit, AdSize size, AdPosition position) {
    return adopt(std::make_shared<BannerView>(this, unit, ++lastObjectId_, size, position));
}

std::shared_ptr<InterstitialAd> AdsSdk::createInterstitial(const std::string& unit) {
    return adopt(std::make_shared<InterstitialAd>(this, unit, ++lastObjectId_));
}

std::shared_ptr<RewardedAd> AdsSdk::createRewarded(const std::string& unit) {
    return adopt(std::make_shared<RewardedAd>(this, unit, ++lastObjectId_));
}

void AdsSdk::submitLoad(AdObject& ad, const AdRequest& request) {
    traceCall("load", &ad, request.nonPersonalised());
    // Readiness is dropped at once, so a show asked for before the new Loaded event is delivered
    // is refused. Clearing spent_ is what lets an ad that was already shown be used again.
    ad.loaded_ = false;
    ad.spent_ = false;
    NetworkJob job;
    job.kind = NetworkJob::Kind::Load;
    job.seq = ++lastSeq_;
    job.format = ad.format();
    job.unit = ad.unit();
    job.reachable = reachability() != Reachability::None;
    pending_.push_back({job.seq, now() + settings_.latency, ad.weak_from_this(), ad.id(), {}});
    runner_->submit(std::move(job));
}

void AdsSdk::submitShow(FullScreenAd& ad) {
    NetworkJob job;
    job.kind = NetworkJob::Kind::Show;
    job.seq = ++lastSeq_;
    job.format = ad.format();
    job.unit = ad.unit();
    // One full-screen ad at a time; a shown ad needs a new load before it shows again.
    job.ready = ad.loaded_ && !ad.spent_ && screenClaimedBy_ == 0;
    // The claim is taken at acceptance, not at Opening. If ads 1 and 2 are both loaded and shown
    // in one frame, ad 1 sets the claim to 1 and ad 2 finds it nonzero, so its job goes out with
    // ready false. A refused show is still submitted, so its outcome also arrives through
    // beginFrame. Ids start at 1, which leaves 0 free to mean unclaimed.
    if (job.ready) {
        ad.spent_ = true;
        screenClaimedBy_ = ad.id();
    }
    pending_.push_back({job.seq, now(), ad.weak_from_this(), ad.id(), {}});
    runner_->submit(std::move(job));
}

// Callers set screen_.finishing first, so an ad is finished once per showing. The claim stays held
// until the closing event is delivered, in a later frame.
void AdsSdk::submitFinish(FullScreenAd& ad, bool earned) {
    NetworkJob job;
    job.kind = earned ? NetworkJob::Kind::VideoEnded : NetworkJob::Kind::Close;
    job.seq = ++lastSeq_;
    job.format = ad.format();
    job.unit = ad.unit();
    pending_.push_back({job.seq, now(), ad.weak_from_this(), ad.id(), {}});
    runner_->submit(std::move(job));
}

void AdsSdk::beginFrame() {
    if (!pending_.empty()) {
        // Due now: asked for before this step began, and their real time has come. Whatever the
        // handlers ask for meanwhile waits for the next frame.
        const double t = now() + 1e-9;
        std::vector<Pending> due;
        uint64_t need = 0;
        // Due entries leave pending_ before any handler runs, because handlers may call load or
        // show, which append to the same vector and would invalidate this iterator.
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->due <= t) {
                // The highest due seq is enough, as collect waits for it and all jobs before it.
                // Say load 4 is due at 10.5 and show 5 at 10.1: at 10.1 need is 5, and the answer
                // to 4 arrives too, then waits in answered_ until 10.5.
                need = std::max(need, it->seq);
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        if (!due.empty()) {
            // The SDK thread is nearly always done by now; when it is not, waiting here is what
            // keeps a run the same whatever the threads' timing.
            for (NetworkAnswer& a : runner_->collect(need)) answered_.emplace(a.seq, std::move(a));
            // Equal due times fall back to seq, so requests made at the same instant are answered
            // in the order they were asked.
            std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
                return a.due != b.due ? a.due < b.due : a.seq < b.seq;
            });
            for (Pending& p : due) {
                auto it = answered_.find(p.seq);
                if (it == answered_.end()) continue;  // cannot happen: collect waited for it
                NetworkAnswer answer = std::move(it->second);
                answered_.erase(it);
                deliver(answer, p);
            }
        }
    }
    if (screen_.ad) {
        // This runs before the press test so that a video ending in the same frame as a press
        // counts as ended: finishing is already set and closeControlPoint returns nothing.
        moveScreenOn();
        // The press is tested against this frame's close control, as the script's ad:close sees it.
        fillOverlay();
        takePointerPresses();
        overlayStale_ = true;  // its countdowns move every frame
    }
    // Nothing changed and nothing counts down: the overlay stays as it is.
    if (!overlayStale_) return;
    fillOverlay();
    // Stays set while an ad is up; once it leaves, releaseScreen marks the overlay stale so that
    // one more fill removes it.
    overlayStale_ = screen_.ad != nullptr;
}

void AdsSdk::deliver(const NetworkAnswer& answer, Pending& p) {
    if (answer.initialized) {
        traceEvent(nullptr, "initialized");
        if (p.onInitialized && p.owner.alive()) p.onInitialized();
        return;
    }
    overlayStale_ = true;
    // The strong reference keeps the object, and the AdEvent being raised, alive even if a handler
    // drops the game's last pointer. The loop tests the object again before each event because a
    // handler may destroy it between two.
    std::shared_ptr<AdObject> target = p.target.lock();
    for (const NetworkAnswer::Event& ev : answer.events) {
        // An ad object dropped or destroyed since it asked hears nothing more.
        if (!target || target->destroyed_ || !target->sdk_) {
            releaseScreen(p.targetId);
            return;
        }
        // State changes come before the raise, so a Loaded handler can call show() straight away
        // and a Closed handler finds the screen free for another ad.
        switch (ev.kind) {
            case AdEventKind::Loaded: target->loaded_ = true; break;
            case AdEventKind::FailedToLoad: target->loaded_ = false; break;
            case AdEventKind::Opening:
                // The cast holds because Opening answers a show, and only FullScreenAd submits
                // one. Countdowns start from the moment of delivery, not from the due time.
                screen_ = Screen{std::static_pointer_cast<FullScreenAd>(target), now(), false};
                break;
            case AdEventKind::Closed:
            case AdEventKind::FailedToShow: releaseScreen(target->id()); break;
            default: break;
        }
        traceEvent(target.get(), adEventName(ev.kind));
        AdEventArgs args{ev.message, {}};
        if (ev.kind == AdEventKind::EarnedReward) args.reward = {1, "Reward"};
        target->on(ev.kind).raise(args);
    }
}

// Both tests compare ids, so a failed show of ad 2 leaves ad 1 on screen with its claim intact.
void AdsSdk::releaseScreen(uint64_t id) {
    overlayStale_ = true;
    if (screen_.ad && screen_.ad->id() == id) screen_ = Screen{};
    if (screenClaimedBy_ == id) screenClaimedBy_ = 0;
}

// An interstitial never ends by itself; it waits for the close control. With video at 15, a
// rewarded ad shown at 20.0 submits its end at 35.0, and finishing stops later frames from
// submitting it again.
void AdsSdk::moveScreenOn() {
    if (screen_.finishing || screen_.ad->format() != AdFormat::Rewarded) return;
    if (now() - screen_.shownAt + 1e-9 >= settings_.video) {
        screen_.finishing = true;
        submitFinish(*screen_.ad, true);
    }
}

void AdsSdk::takePointerPresses() {
    Input& input = engine_.input();
    bool closeHit = false;
    std::string why;
    if (closeControlPoint(why))
        for (const PointerEvent& e : input.pointerEvents())
            if (e.kind == PointerEvent::Kind::Down && adCloseButtonHit(*overlay_, engine_.screenWidth(), engine_.screenHeight(), e.position))
                closeHit = true;
    // The game beneath gets no press while a full-screen ad is up.
    input.blockPointerPresses();
    // Hits are gathered first and acted on once, so several presses in a frame submit a single
    // close. Passing false sends a Close job instead of VideoEnded.
    if (closeHit) {
        screen_.finishing = true;
        submitFinish(*screen_.ad, false);
    }
}

// Reads the overlay as last filled, not the banner objects, so a show or hide is reflected only
// after the next beginFrame. A bottom banner gives 0.
float AdsSdk::bannerHeight() const {
    if (!overlay_->banner.visible || overlay_->banner.position != BannerPosition::Top) return 0;
    const AdOverlayLayout l = layoutAdOverlay(*overlay_, engine_.screenWidth(), engine_.screenHeight());
    return l.bannerMax.y - l.bannerMin.y;
}

std::optional<Vec2> AdsSdk::closeControlPoint(std::string& why) const {
    if (!screen_.ad) {
        why = "ad:close: no ad is on screen";
        return std::nullopt;
    }
    if (screen_.finishing) {
        why = "ad:close: the ad on screen is closing";
        return std::nullopt;
    }
    // With close at 3.0 and the ad up for 1.25 s, left is 1.75 and the message says "1.75 s". The
    // small tolerance keeps rounding from holding the control back at the exact moment.
    const double left = settings_.close - (now() - screen_.shownAt);
    if (left > 1e-9) {
        why = "ad:close: the close control of the " + std::string(adFormatName(screen_.ad->format())) + " ad works in " +
              std::to_string(left).substr(0, 4) + " s";
        return std::nullopt;
    }
    const AdOverlayLayout l = layoutAdOverlay(*overlay_, engine_.screenWidth(), engine_.screenHeight());
    return (l.closeMin + l.closeMax) * 0.5f;
}

void AdsSdk::fillOverlay() {
    AdOverlay& o = *overlay_;
    o.banner.visible = false;
    // Walks from the newest banner to the oldest and stops at the first one shown, since the
    // overlay has room for a single strip. Hiding the newest lets an older shown banner appear.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        auto ad = it->second.lock();
        if (!ad || ad->format() != AdFormat::Banner) continue;
        auto* banner = static_cast<BannerView*>(ad.get());
        if (!banner->isShown()) continue;
        o.banner.visible = true;
        o.banner.position = banner->position() == AdPosition::Top ? BannerPosition::Top : BannerPosition::Bottom;
        o.banner.sizeDp = {360, 50};  // the full width at a phone's banner height
        o.banner.text = "Test banner \u00b7 " + banner->unit();
        break;
    }
    o.fullScreen.visible = screen_.ad != nullptr;
    if (!screen_.ad) return;
    const bool rewarded = screen_.ad->format() == AdFormat::Rewarded;
    const double shownFor = now() - screen_.shownAt;
    o.fullScreen.kind = rewarded ? FullScreenAdKind::Rewarded : FullScreenAdKind::Interstitial;
    o.fullScreen.title = rewarded ? "Watch to earn" : "Test ad";
    o.fullScreen.message = rewarded ? "A test video of the simulated ad network" : "An interstitial of the simulated ad network";
    o.fullScreen.closeInSeconds = static_cast<float>(settings_.close - shownFor);
    // Once the ad is finishing no wait is left to count, even if the video ended before the close
    // delay had passed.
    if (screen_.finishing) o.fullScreen.closeInSeconds = 0;
    o.fullScreen.rewardInSeconds = static_cast<float>(std::max(0.0, settings_.video - shownFor));
    // Five seconds into a 15 s video gives about 0.33, capped at 1. A zero length counts as
    // complete, which avoids dividing by zero.
    o.fullScreen.progress = settings_.video > 0 ? static_cast<float>(std::min(1.0, shownFor / settings_.video)) : 1.0f;
}

AdsSdk* adsSdk(Engine& engine) { return engine.system<AdsSdk>(); }

}  // namespace velmora
