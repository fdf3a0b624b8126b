#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

// An ordered map whose every operation holds its own mutex. A map whose mutex could not be
// created still works, unlocked.
template <class Key, class Value>
class LockedMap {
public:
    LockedMap() = default;
    LockedMap(const LockedMap&) = delete;
    LockedMap& operator=(const LockedMap&) = delete;
    virtual ~LockedMap() = default;  // the map goes without locking, like the handle

    // Made by the creator right after construction; false leaves the map unlocked.
    bool CreateMutex() {
        if (!mutex_) mutex_.reset(new (std::nothrow) std::mutex);
        return mutex_ != nullptr;
    }
    bool HasMutex() const { return mutex_ != nullptr; }

    // An existing key keeps its value.
    void Insert(const Key& key, Value value) {
        Guard g(mutex_.get());
        entries_.try_emplace(key, std::move(value));
    }

    // Copies the value out (a non-owning pointer for owned values).
    template <class Out>
    bool Find(const Key& key, Out& out) const {
        Guard g(mutex_.get());
        if (entries_.empty()) return false;
        auto it = entries_.find(key);
        if (it == entries_.end()) return false;
        out = Peek(it->second);
        return true;
    }

    void Clear() {
        Guard g(mutex_.get());
        entries_.clear();
    }

    std::size_t Size() const {
        Guard g(mutex_.get());
        return entries_.size();
    }

protected:
    // The release walk: the single UI thread is the only user, so entries are visited unlocked.
    template <class F>
    void ForEachUnlocked(F f) {
        for (auto& [key, value] : entries_) f(key, value);
    }

private:
    struct Guard {
        explicit Guard(std::mutex* m) : m_(m) {
            if (m_) m_->lock();
        }
        ~Guard() {
            if (m_) m_->unlock();
        }
        std::mutex* m_;
    };
    template <class V>
    static auto Peek(const std::unique_ptr<V>& v) {
        return v.get();
    }
    template <class V>
    static const V& Peek(const V& v) {
        return v;
    }

    std::map<Key, Value> entries_;
    std::unique_ptr<std::mutex> mutex_;
};
