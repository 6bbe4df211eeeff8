#pragma once
// Calls from the table into the hints around it that are not built yet. Those widgets attach
// themselves here when they are built; an empty hook does nothing, so the table plays
// without them.
#include <functional>

struct TableHooks {
    std::function<void()> resetKnockDelay;  // the turn hint restarts its reminder
    std::function<void()> hideSwapHint;

    template <typename F, typename... Args>
    static void Call(const F& hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
};
