#pragma once

#include <cstddef>
#include <type_traits>

#include "Event.h"
#include "NativeBindings.h"

namespace detail {
// The class a member-function handler runs on; void for a plain function.
template <class Handler>
struct HandlerReceiver {
    using type = void;
};
template <class Receiver>
struct HandlerReceiver<void (Receiver::*)()> {
    using type = Receiver;
};
}  // namespace detail

// One of the module's event channels (EVENT_KINDS) as the frame hears it: the
// record the module fills before each callback, and the one registration that
// hands the module the record and the callback. The callback runs `handler`,
// a plain function, or a member function on the receiver that registered.
template <class Record, auto handler>
class EventChannel {
public:
    using Receiver = typename detail::HandlerReceiver<decltype(handler)>::type;

    static inline Record record{};
    static inline bool registered = false;
    static inline Receiver* receiver = nullptr;

    // Registers unless registered already; `to` becomes the receiver.
    static void listen(Receiver* to = nullptr) {
        if (registered) {
            return;
        }
        registered = true;
        receiver = to;
        native::registerEvents(&native::callback<&deliver>, &record);
    }

    // Registers again with a cleared record, whatever was registered before.
    static void listenAfresh() {
        record = Record{};
        registered = false;
        listen();
    }

    // The receiver is going; the next one to listen takes the channel over.
    static void release(const Receiver* from) {
        if (receiver == from) {
            receiver = nullptr;
            registered = false;
        }
    }

private:
    static void deliver() {
        if constexpr (std::is_void_v<Receiver>) {
            handler();
        } else if (receiver != nullptr) {
            (receiver->*handler)();
        }
    }
};

// The listener list that hears one type of a channel's records.
template <class... Args>
struct Route {
    int type;
    Event<Args...>* list;
};

// Hands the arguments to the list routed for `type`; a type with no route
// reaches none.
template <class... Args, std::size_t N, class... Given>
void dispatchRoute(const Route<Args...> (&routes)[N], int type, Given... given) {
    for (const Route<Args...>& route : routes) {
        if (route.type == type) {
            route.list->dispatch(given...);
            return;
        }
    }
}
