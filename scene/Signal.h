#ifndef MOUNDRY_SCENE_SIGNAL_H
#define MOUNDRY_SCENE_SIGNAL_H

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// Something that happens on the site which features may listen to: each
// listener is called, in the order connected, every time it is emitted,
// until it is disconnected.
template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;
    using Connection = std::size_t;

    Connection connect(Listener listener) {
        listeners.emplace_back(++last, std::move(listener));
        return last;
    }

    void disconnect(Connection connection) {
        for (auto at = listeners.begin(); at != listeners.end(); ++at)
            if (at->first == connection) {
                listeners.erase(at);
                return;
            }
    }

    void emit(Args... args) const {
        for (const auto& [connection, listener] : listeners) listener(args...);
    }

private:
    std::vector<std::pair<Connection, Listener>> listeners;
    Connection last = 0;
};

#endif
