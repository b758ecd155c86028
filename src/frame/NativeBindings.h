#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "Error.h"
#include "native/NativeApi.h"

namespace native {

// The program's table of bound operations; a pointer stays null when its
// operation is absent from the module.
struct Bindings {
#define CARVE_BINDING(ret, name, params, args) ret(*name) params = nullptr;
    NATIVE_OPERATIONS(CARVE_BINDING)
#undef CARVE_BINDING
#define CARVE_GL_BINDING(kind, ret, webglName, name, params, args) ret(*gl_##name) params = nullptr;
    GL_FUNCTIONS(CARVE_GL_BINDING)
#undef CARVE_GL_BINDING
};

extern Bindings bindings;

// "libnativelayer.so", "nativelayer.dll" or, on a web page, "nativelayer.wasm".
const char* moduleFileName();

// Binds every operation by name from the module, in list order. A module found
// nowhere leaves the first operation absent and raises on the next.
void bindNativeOperations();
void bindNativeOperations(const std::string& moduleFileName);

// The module's text for its last failure; empty when it has none to give.
std::string lastError();

// Native callbacks must not let an exception cross the module's C boundary: the
// trampoline keeps it here, later callbacks of the same native call do nothing,
// and the call wrapper raises it again once the native operation has returned.
bool callbackErrorPending();
void keepCallbackError(std::exception_ptr error);
void rethrowCallbackError();

template <void (*Callback)()>
void callback() noexcept {
    if (callbackErrorPending()) {
        return;
    }
    try {
        Callback();
    } catch (...) {
        keepCallbackError(std::current_exception());
    }
}

namespace detail {
// Raises "Null Function Pointer", naming the export the module lacks.
[[noreturn]] void throwAbsent(const char* exportName);

template <class R, class... P>
struct Call {
    R (*function)(P...);
    const char* exportName;

    template <class... A>
    R operator()(A&&... arguments) const {
        if (!function) {
            throwAbsent(exportName);
        }
        if constexpr (std::is_void_v<R>) {
            function(std::forward<A>(arguments)...);
            rethrowCallbackError();
        } else {
            R result = function(std::forward<A>(arguments)...);
            rethrowCallbackError();
            return result;
        }
    }
};
template <class R, class... P>
Call(R (*)(P...), const char*) -> Call<R, P...>;

// GL functions never call back, so they skip the pending-error check.
template <class R, class... P>
struct GLCall {
    R (*function)(P...);
    const char* exportName;

    template <class... A>
    R operator()(A&&... arguments) const {
        if (!function) {
            throwAbsent(exportName);
        }
        return function(std::forward<A>(arguments)...);
    }
};
template <class R, class... P>
GLCall(R (*)(P...), const char*) -> GLCall<R, P...>;
}  // namespace detail

// Call wrappers: raise "Null Function Pointer" when the operation is absent.
#define CARVE_WRAPPER(ret, name, params, args) \
    inline ret name params { return detail::Call{bindings.name, "native_" #name} args; }
NATIVE_OPERATIONS(CARVE_WRAPPER)
#undef CARVE_WRAPPER
#define CARVE_GL_WRAPPER(kind, ret, webglName, name, params, args) \
    inline ret gl_##name params { return detail::GLCall{bindings.gl_##name, "native_gl_" #name} args; }
GL_FUNCTIONS(CARVE_GL_WRAPPER)
#undef CARVE_GL_WRAPPER

// The register operation of an event channel, chosen by its record's type.
#define CARVE_EVENT_REGISTER(kind, Record)                                   \
    inline void registerEvents(NativeCallback callback, Record* record) { \
        kind##_event_manager_register(callback, record);                  \
    }
EVENT_KINDS(CARVE_EVENT_REGISTER)
#undef CARVE_EVENT_REGISTER

}  // namespace native
