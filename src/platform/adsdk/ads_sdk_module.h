// Installs the ads SDK into an engine: the SDK as an engine system, its simulated network on an
// SDK thread (or inline, for a build without threads), and its step at the start of every frame.
//     installAdsSdk(engine, settings);   ...   adsSdk(engine)->createBanner(...)
#pragma once

#include "platform/adsdk/ad_network_settings.h"
#include "platform/adsdk/ads_sdk.h"
#include "platform/core/module.h"

namespace velmora {

class Engine;

enum class AdsSdkThreading { SdkThread, Inline };

AdsSdk& installAdsSdk(Engine& engine, const AdNetworkSettings& settings, AdsSdkThreading threading = AdsSdkThreading::SdkThread);

namespace modules {
extern const Module adsdk;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
