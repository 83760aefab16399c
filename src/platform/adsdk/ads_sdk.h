// The ads SDK that the game's ad service calls: initialise with a completion callback, the
// mediated network's consent flag, the app-pause-on-background setting, ad requests, banner
// views, interstitial and rewarded ads and their events. Behind it runs the local simulated
// network (internal/): its answers are computed on an SDK thread and handed to the main thread
// at the start of each frame, in the order of the real time at which they are due.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/adsdk/ad_network_settings.h"
#include "platform/core/application.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/subscription.h"

namespace velmora {

class Engine;
class AdsSdk;
struct AdOverlay;
struct NetworkAnswer;
class NetworkRunner;

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdEventKind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed, LeftApplication };
constexpr int kAdEventKinds = 7;

// The trace's names: "banner", "interstitial", "rewarded"; "loaded", "failedToLoad", ...
const char* adFormatName(AdFormat format);
const char* adEventName(AdEventKind kind);

struct AdReward {
    double amount = 0;
    std::string type;
};

// What an event carries: the error message of a failed load or show, the reward of an earned one.
struct AdEventArgs {
    std::string message;
    AdReward reward;
};

// An ad request: keywords and key/value extras ("npa" = "1" asks for non-personalised ads).
class AdRequest {
public:
    const std::vector<std::string>& keywords() const { return keywords_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }
    bool nonPersonalised() const;

private:
    friend class AdRequestBuilder;
    std::vector<std::string> keywords_;
    std::map<std::string, std::string> extras_;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addKeyword(std::string keyword);
    AdRequestBuilder& addExtra(std::string key, std::string value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

// One event of an ad object. A handler is a member function of a component: it is called only
// while that component lives (an owned connection), and unsubscribing removes exactly that
// (component, function) pair, as a delegate list would.
class AdEvent {
public:
    template <class T>
    void subscribe(T& owner, void (T::*fn)(const AdEventArgs&)) {
        const Connection c = signal_.connect(Owner(&owner), [o = &owner, fn](const AdEventArgs& a) { (o->*fn)(a); });
        if (c) handlers_.push_back({&owner, Owner(&owner), keyOf(fn), c});
    }
    // Removes the first subscription of exactly this pair.
    template <class T>
    void unsubscribe(T& owner, void (T::*fn)(const AdEventArgs&)) {
        const std::string key = keyOf(fn);
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->owner == &owner && it->key == key) {
                signal_.disconnect(it->connection);
                handlers_.erase(it);
                return;
            }
    }
    // Subscriptions still connected (an owner that has gone counts until the next raise).
    size_t handlerCount() const { return signal_.size(); }
    // Calls every live handler subscribed when the call began, in subscription order.
    void raise(const AdEventArgs& args);

private:
    struct Handler {
        const void* owner;
        Owner alive;      // to forget pairs whose component went without unsubscribing
        std::string key;  // the member function's identity
        Connection connection;
    };
    template <class F>
    static std::string keyOf(F fn) {
        std::string key(sizeof(fn), '\0');
        std::memcpy(key.data(), &fn, sizeof(fn));
        return key + typeid(F).name();
    }
    Signal<const AdEventArgs&> signal_;
    std::vector<Handler> handlers_;
};

enum class AdSize { SmartBanner };  // the full width of the screen
enum class AdPosition { Top, Bottom };

// What every ad object shares: its unit, its format, its events.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    virtual ~AdObject() = default;
    AdFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }
    uint64_t id() const { return id_; }
    AdEvent& on(AdEventKind kind) { return events_[static_cast<int>(kind)]; }
    // Loads with `request`; the loaded or failed-to-load event follows after the latency.
    void load(const AdRequest& request);
    // Destroyed: no more events, not drawn, every call a no-op.
    void destroy();
    bool destroyed() const { return destroyed_; }

protected:
    AdObject(AdsSdk* sdk, AdFormat format, std::string unit, uint64_t id)
        : sdk_(sdk), format_(format), unit_(std::move(unit)), id_(id) {}

    friend class AdsSdk;
    AdsSdk* sdk_;  // null once the SDK has gone (end of the run)
    AdFormat format_;
    std::string unit_;
    uint64_t id_;
    AdEvent events_[kAdEventKinds];
    bool destroyed_ = false;
    bool loaded_ = false;     // an ad is ready (banner: has content to draw)
    bool visible_ = true;     // banner: shown when its ad is there
    bool spent_ = false;      // full screen: shown once; a new load makes it ready again
};

// A banner strip; once its ad arrives it is drawn unless hidden.
class BannerView : public AdObject {
public:
    BannerView(AdsSdk* sdk, std::string unit, uint64_t id, AdSize size, AdPosition position)
        : AdObject(sdk, AdFormat::Banner, std::move(unit), id), size_(size), position_(position) {}
    void show();
    void hide();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isShown() const;  // has its ad and is not hidden or destroyed

private:
    AdSize size_;
    AdPosition position_;
};

// Interstitials and rewarded videos: full-screen ads, shown once per load.
class FullScreenAd : public AdObject {
public:
    bool isLoaded();
    void show();

protected:
    using AdObject::AdObject;
};

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(AdsSdk* sdk, std::string unit, uint64_t id) : FullScreenAd(sdk, AdFormat::Interstitial, std::move(unit), id) {}
};

class RewardedAd : public FullScreenAd {
public:
    RewardedAd(AdsSdk* sdk, std::string unit, uint64_t id) : FullScreenAd(sdk, AdFormat::Rewarded, std::move(unit), id) {}
};

class AdsSdk {
public:
    // `runner` computes the network's answers: on an SDK thread, or inline for a
    // single-threaded build (internal/network_runner.h).
    AdsSdk(Engine& engine, const AdNetworkSettings& settings, std::unique_ptr<NetworkRunner> runner);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // ---- the interface the game calls ---------------------------------------------------------
    // Initialises; `onComplete` runs on the main thread once the SDK is ready, unless `owner`
    // (when given) is gone by then. Each call answers once.
    void initialize(std::function<void()> onComplete, const Component* owner = nullptr);
    // The mediated network's adapter records the player's consent answer.
    void setMediationConsent(bool consent);
    void setAppPauseOnBackground(bool pause) { appPauseOnBackground_ = pause; }
    bool appPauseOnBackground() const { return appPauseOnBackground_; }
    bool mediationConsent() const { return mediationConsent_; }
    // 0 not reachable, 1 carrier data, 2 local network.
    Reachability reachability() const;
    std::shared_ptr<BannerView> createBanner(const std::string& unit, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unit);
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unit);

    // ---- the screen -----------------------------------------------------------------------------
    // An interstitial or rewarded video covers the screen.
    bool fullScreenShowing() const { return screen_.ad != nullptr; }
    // Where the close control of the ad on screen is, in screen pixels (origin bottom-left);
    // nullopt with `why` set while none is up or its close does not work yet.
    std::optional<Vec2> closeControlPoint(std::string& why) const;

    // The height in screen pixels of the banner drawn now over the top of the screen; 0 when none.
    float bannerHeight() const;

    // ---- the frame --------------------------------------------------------------------------------
    // The first step of every frame: hands over the answers due by now (in due order), moves
    // the ad on screen on and lets it take this frame's pointer presses.
    void beginFrame();
    // Answers asked for and not yet delivered.
    size_t pendingAnswers() const { return pending_.size(); }
    const AdNetworkSettings& settings() const { return settings_; }
    // Different for every SDK made in this process: what is kept "for the run" keys on it.
    uint64_t runId() const { return runId_; }

private:
    friend class AdObject;
    friend class BannerView;
    friend class FullScreenAd;

    struct Pending {
        uint64_t seq;
        double due;
        std::weak_ptr<AdObject> target;       // none for initialise
        uint64_t targetId = 0;
        std::function<void()> onInitialized;  // initialise only
        Owner owner = Owner::permanent();     // whom onInitialized belongs to
    };
    struct Screen {
        std::shared_ptr<FullScreenAd> ad;
        double shownAt = 0;     // real seconds
        bool finishing = false; // closed, or the video ended: its last events are on their way
    };

    void submitLoad(AdObject& ad, const AdRequest& request);
    void submitShow(FullScreenAd& ad);
    void submitFinish(FullScreenAd& ad, bool earned);
    void deliver(const NetworkAnswer& answer, Pending& pending);
    void traceCall(const char* op, const AdObject* ad, std::optional<bool> npa = std::nullopt, std::optional<bool> consent = std::nullopt);
    void traceEvent(const AdObject* ad, const char* event);
    template <class T>
    std::shared_ptr<T> adopt(std::shared_ptr<T> ad);
    // The screen is free again of ad `id` (closed, failed, destroyed or dropped).
    void releaseScreen(uint64_t id);
    void moveScreenOn();
    void takePointerPresses();
    void fillOverlay();
    double now() const;

    Engine& engine_;
    uint64_t runId_;
    AdNetworkSettings settings_;
    std::unique_ptr<NetworkRunner> runner_;
    std::vector<Pending> pending_;
    std::map<uint64_t, NetworkAnswer> answered_;  // handed over, not yet due
    std::map<uint64_t, std::weak_ptr<AdObject>> objects_;
    uint64_t lastSeq_ = 0, lastObjectId_ = 0;
    bool appPauseOnBackground_ = false;
    bool mediationConsent_ = false;
    Screen screen_;
    uint64_t screenClaimedBy_ = 0;
    bool overlayStale_ = true;  // something drawn may have changed since the overlay was filled  // the ad whose show was accepted, until it closes or fails
    AdOverlay* overlay_;  // the renderer's overlay, or our own when nothing draws
    std::unique_ptr<AdOverlay> ownOverlay_;
};

// The engine's ads SDK, or null when the build has none installed.
AdsSdk* adsSdk(Engine& engine);

}  // namespace velmora
