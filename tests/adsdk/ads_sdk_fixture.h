// Fixture for the ads SDK: an engine with the render world (whose overlay the SDK fills) and the
// SDK on its SDK thread or inline, a component type that records the events it hears, frames of
// a fixed step, and the trace's `ad` events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adsdk/ads_sdk.h"
#include "platform/adsdk/ads_sdk_module.h"
#include "platform/core/engine.h"
#include "platform/render/render_module.h"

namespace velmora::test {

// Records the name of every event it hears from the ad objects it listens to.
class AdListener : public Component {
public:
    std::vector<std::string> heard;
    void listen(AdObject& ad) {
        ad.on(AdEventKind::Loaded).subscribe(*this, &AdListener::loaded);
        ad.on(AdEventKind::FailedToLoad).subscribe(*this, &AdListener::failedToLoad);
        ad.on(AdEventKind::Opening).subscribe(*this, &AdListener::opening);
        ad.on(AdEventKind::FailedToShow).subscribe(*this, &AdListener::failedToShow);
        ad.on(AdEventKind::EarnedReward).subscribe(*this, &AdListener::earnedReward);
        ad.on(AdEventKind::Closed).subscribe(*this, &AdListener::closed);
    }
    void loaded(const AdEventArgs&) { heard.push_back("loaded"); }
    void failedToLoad(const AdEventArgs& a) { heard.push_back("failedToLoad: " + a.message); }
    void opening(const AdEventArgs&) { heard.push_back("opening"); }
    void failedToShow(const AdEventArgs& a) { heard.push_back("failedToShow: " + a.message); }
    void earnedReward(const AdEventArgs&) { heard.push_back("earnedReward"); }
    void closed(const AdEventArgs&) { heard.push_back("closed"); }
};

class AdsSdkTest : public ::testing::Test {
protected:
    explicit AdsSdkTest(AdNetworkSettings settings = {}, AdsSdkThreading threading = AdsSdkThreading::SdkThread)
        : engine(registerAll(registry)) {
        installRender(engine);
        sdk = &installAdsSdk(engine, settings, threading);
        engine.trace().setCallback([this](const Json& j) {
            if (j["ev"] == "ad") ads.push_back(j);
        });
    }
    static TypeRegistry& registerAll(TypeRegistry& r) {
        registerRenderTypes(r);
        r.addComponent<AdListener>("AdListener");
        return r;
    }
    AdListener& listener() {
        if (!listener_) listener_ = engine.world().createObject("Listener").addComponent<AdListener>();
        return *listener_;
    }
    void step(double dt = 1.0 / 60) { engine.frame(dt); }
    void run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) engine.frame(dt);
    }
    // The delivered events, "format:unit:event", in order.
    std::vector<std::string> delivered() const {
        std::vector<std::string> out;
        for (const Json& j : ads)
            if (j["op"] == "event")
                out.push_back((j["format"].is_null() ? std::string("-") : j["format"].get<std::string>()) + ":" +
                              (j["unit"].is_null() ? std::string("-") : j["unit"].get<std::string>()) + ":" +
                              j["event"].get<std::string>());
        return out;
    }

    TypeRegistry registry;
    Engine engine;
    AdsSdk* sdk;
    std::vector<Json> ads;

private:
    AdListener* listener_ = nullptr;
};

}  // namespace velmora::test
