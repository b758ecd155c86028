#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A callable that knows what it is, so that `Event::remove` can find it again:
// two listeners are equal when they are the same function, the same member
// function bound to the same object, or copies of the same wrapped callable.
template <class... Args>
class Listener {
public:
    Listener(void (*function)(Args...))
        : call_(function), key_(function), same_(&sameKey<void (*)(Args...)>) {}

    template <class T>
    Listener(T* object, void (T::*method)(Args...))
        : call_([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }),
          object_(object),
          key_(method),
          same_(&sameKey<void (T::*)(Args...)>) {}

    // A captureless lambda counts as the function it converts to; any other
    // callable is equal only to copies of this listener.
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Listener> &&
                                       !std::is_pointer_v<std::decay_t<F>> && std::is_invocable_v<F&, Args...>>>
    Listener(F callable) {
        if constexpr (std::is_convertible_v<F, void (*)(Args...)>) {
            key_ = static_cast<void (*)(Args...)>(callable);
            same_ = &sameKey<void (*)(Args...)>;
        } else {
            key_ = std::make_shared<char>();
            same_ = &sameKey<std::shared_ptr<char>>;
        }
        call_ = std::move(callable);
    }

    void operator()(Args... args) const { call_(std::forward<Args>(args)...); }

    friend bool operator==(const Listener& a, const Listener& b) {
        return a.same_ == b.same_ && a.object_ == b.object_ && a.same_(a.key_, b.key_);
    }

private:
    template <class K>
    static bool sameKey(const std::any& a, const std::any& b) {
        const K* x = std::any_cast<K>(&a);
        const K* y = std::any_cast<K>(&b);
        return x && y && *x == *y;
    }

    template <class...>
    friend class Event;

    std::function<void(Args...)> call_;
    const void* object_ = nullptr;
    // Which entry of an Event this copy is; not part of equality.
    std::uint64_t entry_ = 0;
    std::any key_;
    bool (*same_)(const std::any&, const std::any&) = nullptr;
};

// A listener list: higher priorities are called first, equal priorities in the
// order they were added; once-entries are removed after their call.
template <class... Args>
class Event {
public:
    using ListenerType = Listener<Args...>;

    std::vector<ListenerType> listeners;
    std::vector<bool> repeat;
    std::vector<int> priorities;

    void add(ListenerType listener, bool once = false, int priority = 0) {
        std::size_t i = 0;
        while (i < priorities.size() && priority <= priorities[i]) {
            ++i;
        }
        listener.entry_ = ++lastEntry_;
        listeners.insert(listeners.begin() + static_cast<std::ptrdiff_t>(i), std::move(listener));
        repeat.insert(repeat.begin() + static_cast<std::ptrdiff_t>(i), !once);
        priorities.insert(priorities.begin() + static_cast<std::ptrdiff_t>(i), priority);
    }

    void remove(const ListenerType& listener) {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            if (listeners[i] == listener) {
                erase(i);
                return;
            }
        }
    }

    // Calls the entries present when it begins, each once, in their order.
    // Entries added meanwhile wait for the next dispatch; an entry removed
    // before its turn is not called, as its object may be gone with it.
    void dispatch(Args... args) {
        std::vector<std::uint64_t> present;
        present.reserve(listeners.size());
        for (const ListenerType& listener : listeners) {
            present.push_back(listener.entry_);
        }
        for (std::uint64_t entry : present) {
            std::size_t i = find(entry);
            if (i == listeners.size()) {
                continue;
            }
            const bool once = !repeat[i];
            // The call may change the list, so it runs on a copy.
            ListenerType current = listeners[i];
            current(args...);
            if (once && (i = find(entry)) < listeners.size()) {
                erase(i);
            }
        }
    }

    std::size_t size() const { return listeners.size(); }

private:
    std::size_t find(std::uint64_t entry) const {
        std::size_t i = 0;
        while (i < listeners.size() && listeners[i].entry_ != entry) {
            ++i;
        }
        return i;
    }

    void erase(std::size_t i) {
        listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
        repeat.erase(repeat.begin() + static_cast<std::ptrdiff_t>(i));
        priorities.erase(priorities.begin() + static_cast<std::ptrdiff_t>(i));
    }

    std::uint64_t lastEntry_ = 0;
};
