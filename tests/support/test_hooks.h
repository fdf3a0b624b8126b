#pragma once
// Global test hooks set for the life of a scope: the hook's setter answers the value it replaced,
// and the guard puts that value back, whatever way the scope ends.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The locale variables LC_ALL, LC_MESSAGES and LANG (nullptr: unset) for the life of a scope.
class ScopedLocale {
public:
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }
    ~ScopedLocale() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
