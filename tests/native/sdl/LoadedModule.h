// Opens a built native module by path and binds every operation of the
// contract by name, the way the program does.
#pragma once

#include <dlfcn.h>

#include <map>
#include <stdexcept>
#include <string>

#include "NativeApi.h"

struct LoadedModule {
#define LOADED_MODULE_OPERATION(ret, name, params, args) ret(*name) params = nullptr;
#define LOADED_MODULE_GL(kind, ret, webglName, name, params, args) ret(*gl_##name) params = nullptr;
    NATIVE_OPERATIONS(LOADED_MODULE_OPERATION)
    GL_FUNCTIONS(LOADED_MODULE_GL)
#undef LOADED_MODULE_OPERATION
#undef LOADED_MODULE_GL

    void* library = nullptr;

    // One instance per path for the life of the process: a module using SDL
    // is not unloaded.
    static LoadedModule& open(const std::string& path) {
        static std::map<std::string, LoadedModule> opened;
        auto found = opened.find(path);
        if (found == opened.end()) {
            found = opened.emplace(path, LoadedModule(path)).first;
        }
        return found->second;
    }

private:
    explicit LoadedModule(const std::string& path) {
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            throw std::runtime_error(std::string("cannot load ") + path + ": " + dlerror());
        }
#define LOADED_MODULE_BIND(ret, name, params, args) bind(name, "native_" #name);
#define LOADED_MODULE_BIND_GL(kind, ret, webglName, name, params, args) bind(gl_##name, "native_gl_" #name);
        NATIVE_OPERATIONS(LOADED_MODULE_BIND)
        GL_FUNCTIONS(LOADED_MODULE_BIND_GL)
#undef LOADED_MODULE_BIND
#undef LOADED_MODULE_BIND_GL
    }

    template <typename Pointer>
    void bind(Pointer& pointer, const char* name) {
        pointer = reinterpret_cast<Pointer>(dlsym(library, name));
        if (pointer == nullptr) {
            throw std::runtime_error(std::string("module lacks ") + name);
        }
    }
};
