// Scheduled calls.
#include "platform/core/scheduled_calls.h"

#include <algorithm>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace velmora {

// Runs named operations of components when their time comes. calls_ owns the entries while queue_
// holds raw pointers to them, ordered by due time and then by seq_, so calls due together run in
// the order they were queued. Cancelling only marks an entry and lowers live_; runDue skips marked
// entries as they surface and frees them in bulk later. Owners are kept as handles and resolved
// just before the call.
void ScheduledCalls::add(Component& owner, const std::string& op, float delay, float interval) {
    if (!owner.type().operation(op)) {
        log_.error("scheduled call: " + owner.type().name + " has no operation \"" + op + "\"");
        return;
    }
    auto call = std::make_unique<Call>();
    call->owner = owner.handle();
    call->op = op;
    // A negative delay counts as zero; even then the call waits for a later frame because of
    // addedFrame.
    call->due = time_.time() + std::max(0.0f, delay);
    call->interval = interval;
    call->seq = ++seq_;
    call->addedFrame = time_.frameCount();
    queue_.push(call.get());
    calls_.push_back(std::move(call));
    ++live_;
}

void ScheduledCalls::cancel(const Component& owner, const std::string& op) {
    for (auto& c : calls_)
        if (!c->cancelled && c->owner == owner.handle() && c->op == op) {
            c->cancelled = true;
            --live_;
        }
}

void ScheduledCalls::cancelAll(const Component& owner) {
    for (auto& c : calls_)
        if (!c->cancelled && c->owner == owner.handle()) {
            c->cancelled = true;
            --live_;
        }
}

bool ScheduledCalls::isScheduled(const Component& owner, const std::string& op) const {
    for (auto& c : calls_)
        if (!c->cancelled && c->owner == owner.handle() && c->op == op) return true;
    return false;
}

void ScheduledCalls::runDue() {
    const double now = time_.time();
    const uint64_t frame = time_.frameCount();
    std::vector<Call*> deferred;
    // The small tolerance lets a call run on time despite rounding in the sums that make up due.
    while (!queue_.empty() && queue_.top()->due <= now + 1e-9) {
        Call* c = queue_.top();
        queue_.pop();
        if (c->cancelled) continue;
        // Set aside rather than pushed back at once, which would make this loop pop the same entry
        // forever.
        if (c->addedFrame >= frame) {
            deferred.push_back(c);
            continue;
        }
        auto* owner = static_cast<Component*>(c->owner.resolve());
        if (!owner) {
            c->cancelled = true;
            --live_;
            continue;
        }
        const bool repeat = c->interval > 0;
        if (repeat) {
            // Keep the schedule's phase: the next call is due one interval after this one was due.
            c->due += c->interval;
            c->seq = ++seq_;
            c->addedFrame = frame;
            // Requeued before the operation runs, so the operation can cancel its own repetition.
            // With due 1.0, interval 0.5 and now 2.2 it runs once, and the call due at 1.5 waits
            // for the next frame: missed repeats catch up one per frame.
            queue_.push(c);
        } else {
            c->cancelled = true;
            --live_;
        }
        const TypeInfo& type = owner->type();
        if (const OperationInfo* op = type.operation(c->op)) op->call(type.self(owner), OpArg{});
    }
    for (Call* c : deferred) queue_.push(c);
    // Drop cancelled calls that nothing references any more.
    if (calls_.size() > 64 && calls_.size() > 2 * live_) {
        // The queue is rebuilt without cancelled entries before calls_ frees them; otherwise it
        // would keep dangling pointers.
        std::priority_queue<Call*, std::vector<Call*>, Order> fresh;
        while (!queue_.empty()) {
            if (!queue_.top()->cancelled) fresh.push(queue_.top());
            queue_.pop();
        }
        queue_ = std::move(fresh);
        calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return c->cancelled; }), calls_.end());
    }
}

}  // namespace velmora
