/*
 * Opens an audio device on a detached thread and waits for it only up to a time limit. The caller
 * and the thread share one Opening record through a shared_ptr, so the record outlives whichever
 * side finishes last. After a timeout the caller marks the opening abandoned, and the thread then
 * closes any device that arrives late. If no thread can be started, the device is opened on the
 * calling thread.
 */
#include "AudioAside.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace nativelayer {
namespace {

// Shared by the caller and the opening thread, which may outlive the call.
struct Opening {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    void* device = nullptr;
};

}  // namespace

void* openDeviceAside(const AudioFunctions& library, const char* name, std::chrono::milliseconds limit) {
    auto opening = std::make_shared<Opening>();
    // The name is copied here because the caller's pointer may not outlive the call. A null name
    // stays distinct from an empty one.
    std::optional<std::string> deviceName;
    if (name != nullptr) {
        deviceName = name;
    }
    try {
        std::thread([&library, opening, deviceName] {
            void* device = library.openDevice(deviceName ? deviceName->c_str() : nullptr);
            std::lock_guard lock(opening->mutex);
            if (opening->abandoned) {
                if (device != nullptr) {
                    library.closeDevice(device);
                }
            } else {
                opening->device = device;
            }
            opening->finished = true;
            opening->done.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: open in place, as a backend without threads would.
        return library.openDevice(name);
    }
    std::unique_lock lock(opening->mutex);
    if (!opening->done.wait_for(lock, limit, [&] { return opening->finished; })) {
        // This is set under the same lock the thread takes to store its result. So exactly one
        // side owns a late device: the thread closes it once it sees this flag.
        opening->abandoned = true;
        return nullptr;
    }
    return opening->device;
}

}  // namespace nativelayer
