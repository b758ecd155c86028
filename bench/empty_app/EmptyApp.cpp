// The program's start-up with an application that overrides nothing: an empty
// window, paced and served by the frame and its native module alone. Measured
// against minimal_sdl, it tells what the frame and the module cost by themselves.
#include <cstdio>
#include <exception>

#include "frame/Application.h"
#include "frame/Error.h"
#include "frame/NativeBindings.h"
#include "startup/Platform.h"
#include "startup/Preloader.h"
#include "startup/StartupConfig.h"

int main() {
    prepareStandardStreams();
    try {
        native::bindNativeOperations();
        Config config = startupConfig();
        int status = 0;
        Preloader preloader;
        preloader.onComplete = [&] {
            // Never destroyed, as in the program: no destructor runs against
            // the frame's process-wide state at exit.
            auto* app = new Application();
            app->create(config);
            status = app->exec();
        };
        preloader.create(config);
        std::fflush(nullptr);
        return status;
    } catch (const std::exception& error) {
        showFatalError(errorText(error));
    } catch (...) {
        showFatalError("Unknown error");
    }
    return 1;
}
