// The simulated network's answers.
#include "platform/adsdk/internal/simulated_network.h"

namespace velmora {

NetworkAnswer SimulatedNetwork::answer(const NetworkJob& job) {
    NetworkAnswer a;
    a.seq = job.seq;
    auto add = [&a](AdEventKind kind, std::string message = {}) { a.events.push_back({kind, std::move(message)}); };
    switch (job.kind) {
        case NetworkJob::Kind::Initialize:
            a.initialized = true;
            break;
        case NetworkJob::Kind::Load:
            if (!job.reachable) {
                add(AdEventKind::FailedToLoad, "Network error: the network is not reachable");
            } else if (settings_.fail.count(job.unit)) {
                add(AdEventKind::FailedToLoad, "Internal error: ad unit " + job.unit + " always fails to load");
            } else {
                // Drawn only for loads that reach the network, so a failing unit does not shift
                // the fill of the others.
                const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
                if (settings_.fill >= 1.0 || draw < settings_.fill) add(AdEventKind::Loaded);
                else add(AdEventKind::FailedToLoad, "No fill: no ad to show for ad unit " + job.unit);
            }
            break;
        case NetworkJob::Kind::Show:
            if (!job.ready) add(AdEventKind::FailedToShow, "Ad not ready: load an ad before showing it");
            else if (settings_.showfail.count(job.unit)) add(AdEventKind::FailedToShow, "Internal error: ad unit " + job.unit + " always fails to show");
            else add(AdEventKind::Opening);
            break;
        case NetworkJob::Kind::VideoEnded:
            // The reward comes before the close: the game's closed handler drops its handlers.
            add(AdEventKind::EarnedReward);
            add(AdEventKind::Closed);
            break;
        case NetworkJob::Kind::Close:
            add(AdEventKind::Closed);
            break;
    }
    return a;
}

}  // namespace velmora
