#include "AudioManager.h"

#include "NativeBindings.h"

void AudioManager::init(NativeHandle context) {
    if (!context) {
        NativeHandle device = native::alc_open_device(nullptr);
        if (!device) {
            return;
        }
        context = native::alc_create_context(device, nullptr);
        if (!context) {
            native::alc_close_device(device);
            return;
        }
    }
    native::alc_make_context_current(context);
    native::alc_process_context(context);
}

void AudioManager::shutdown() {
    NativeHandle context = native::alc_get_current_context();
    if (!context) {
        return;
    }
    NativeHandle device = native::alc_get_contexts_device(context);
    native::alc_make_context_current(nullptr);
    native::alc_destroy_context(context);
    if (device) {
        native::alc_close_device(device);
    }
}
