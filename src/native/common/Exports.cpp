// Every operation of the contract must be defined by the module: one that is
// missing fails the link here instead of going unnoticed until it is called.
#include "NativeCore.h"

using AnyFunction = void (*)();
extern const AnyFunction nativeLayerExports[];
const AnyFunction nativeLayerExports[] = {
#define NATIVE_EXPORT_ENTRY(ret, name, params, args) reinterpret_cast<AnyFunction>(&native_##name),
    NATIVE_OPERATIONS(NATIVE_EXPORT_ENTRY)
#undef NATIVE_EXPORT_ENTRY
#define NATIVE_GL_EXPORT_ENTRY(kind, ret, webglName, name, params, args) \
    reinterpret_cast<AnyFunction>(&native_gl_##name),
    GL_FUNCTIONS(NATIVE_GL_EXPORT_ENTRY)
#undef NATIVE_GL_EXPORT_ENTRY
};
