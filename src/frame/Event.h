#pragma once

#include <any>
#include <cstddef>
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

    std::function<void(Args...)> call_;
    const void* object_ = nullptr;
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

    // Entries added during the dispatch are not called in it. A listener may add
    // or remove entries while it runs, so each is copied before its call.
    void dispatch(Args... args) {
        std::size_t n = listeners.size();
        std::size_t i = 0;
        while (i < n && i < listeners.size()) {
            ListenerType current = listeners[i];
            current(args...);
            if (i >= listeners.size()) {
                break;
            }
            if (repeat[i]) {
                ++i;
            } else {
                erase(i);
                --n;
            }
        }
    }

    std::size_t size() const { return listeners.size(); }

private:
    void erase(std::size_t i) {
        listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
        repeat.erase(repeat.begin() + static_cast<std::ptrdiff_t>(i));
        priorities.erase(priorities.begin() + static_cast<std::ptrdiff_t>(i));
    }
};
