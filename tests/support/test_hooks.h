#pragma once
// Global test hooks set for the life of a scope: the hook's setter answers the value it replaced,
// and the guard puts that value back, whatever way the scope ends.
#include <utility>

template <class Value>
class ScopedHook {
public:
    using Setter = Value (*)(Value);
    ScopedHook(Setter set, Value value) : set_(set), previous_(set(std::move(value))) {}
    ~ScopedHook() { set_(std::move(previous_)); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Setter set_;
    Value previous_;
};
