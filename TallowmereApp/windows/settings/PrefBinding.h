// A control's two-way link to a setting that lives in some store: a getter
// and a setter. Made by SettingsState::preference(), whose setter also moves
// the page's preference revision so that every pane draws again. GUI thread.
#pragma once

#include <functional>
#include <utility>

template <typename T>
struct PrefBinding {
    std::function<T()> get;
    std::function<void(T)> set;

    T value() const { return get ? get() : T{}; }
    void write(T value) const
    {
        if (set) set(std::move(value));
    }
};
