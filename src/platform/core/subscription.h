// Callbacks that belong to something: every listener, completion and cross-thread post names an
// owner, and is skipped (and dropped) once that owner is gone, so a callback never runs after
// what it captured has been freed. See docs/frame-order.md ("Callbacks and their owners").
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/handle.h"

namespace velmora {

class Component;
class SceneObject;

// A token for owners that are not scene objects or components (module systems, the host): it
// lives as long as the object holding it, and callbacks owned by it stop with it.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    // Ends the lifetime early: what it owns is never called again.
    void end() { token_.reset(); }

private:
    friend class Owner;
    std::shared_ptr<char> token_;
};

// Whom a callback belongs to. A component or scene object counts as gone once it is queued for
// destruction (or under an object that is); a Lifetime once it is destroyed or ended.
// `Owner::permanent()` is for callbacks that capture nothing that can go away.
class Owner {
public:
    Owner(const Component* component);
    Owner(const SceneObject* object);
    Owner(const Lifetime& lifetime) : kind_(Kind::Token), token_(lifetime.token_) {}
    static Owner permanent() { return Owner(Kind::Permanent); }

    // Read on the main thread only (components and objects are main-thread state).
    bool alive() const;

private:
    enum class Kind : uint8_t { Permanent, Component, Object, Token };
    explicit Owner(Kind kind) : kind_(kind) {}
    Kind kind_;
    Handle handle_;
    std::weak_ptr<char> token_;
};

// Names one connection, for an exact disconnect. Ids are unique across every signal, so a
// connection of one signal can never remove another's.
struct Connection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Connection&) const = default;
};

namespace detail {
inline uint64_t nextConnectionId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}
}  // namespace detail

// A list of owned callbacks. emit() calls them in connection order over the list as it was when
// the emit began: callbacks connected during it wait for the next emit, callbacks disconnected
// during it (or whose owner goes) are not called. Entries whose owner is gone are dropped.
// Main-thread only.
template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Adds `fn`, owned by `owner`. An owner already gone connects nothing (an empty connection).
    Connection connect(Owner owner, Callback fn) {
        if (!owner.alive() || !fn) return {};
        if (emitting_ == 0) dropGone();
        const Connection c{detail::nextConnectionId()};
        entries_.push_back({c.id, std::move(owner), std::move(fn)});
        return c;
    }
    // Removes exactly `c`; false when it is not (or no longer) connected here.
    bool disconnect(Connection c) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id != c.id || it->removed) continue;
            if (emitting_ > 0) markRemoved(*it);
            else entries_.erase(it);
            return true;
        }
        return false;
    }
    void disconnectAll() {
        if (emitting_ == 0) {
            entries_.clear();
            return;
        }
        for (Entry& e : entries_) markRemoved(e);
    }

    void emit(Args... args) {
        EmitScope scope(*this);
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            // A reference into a deque survives the push_backs that connect() does meanwhile;
            // nothing is erased until the outermost emit ends.
            Entry& e = entries_[i];
            if (e.removed) continue;
            if (!e.owner.alive()) {
                markRemoved(e);
                continue;
            }
            e.fn(args...);
        }
    }

    // Connected entries, those whose owner has gone but that no emit has dropped yet included.
    size_t size() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }
    bool empty() const { return size() == 0; }

private:
    struct Entry {
        uint64_t id;
        Owner owner;
        Callback fn;
        bool removed = false;
    };
    struct EmitScope {
        Signal& s;
        explicit EmitScope(Signal& signal) : s(signal) { ++s.emitting_; }
        ~EmitScope() {
            if (--s.emitting_ == 0 && s.hasRemoved_) s.compact();
        }
    };
    // During an emit the callback may be the one running: keep it until compaction.
    void markRemoved(Entry& e) {
        e.removed = true;
        hasRemoved_ = true;
    }
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        hasRemoved_ = false;
    }
    void dropGone() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.owner.alive(); });
        hasRemoved_ = false;
    }

    std::deque<Entry> entries_;
    int emitting_ = 0;
    bool hasRemoved_ = false;
};

}  // namespace velmora
