#include "ApplicationMain.h"

#include <cstdio>
#include <exception>

#include "Platform.h"
#include "app/Main.h"
#include "frame/Error.h"
#include "frame/NativeBindings.h"

Config ApplicationMain::config;
std::unique_ptr<Preloader> ApplicationMain::preloader;
Application* ApplicationMain::app = nullptr;
int ApplicationMain::exitStatus = 0;

void ApplicationMain::main() {
    config = startupConfig();
    create();
}

void ApplicationMain::create() {
    preloader = std::make_unique<Preloader>();
    preloader->onComplete = &ApplicationMain::start;
    preloader->create(config);
}

void ApplicationMain::start() {
    app = new Main();
    app->create(config);
    exitStatus = app->exec();
}

int runProgram() {
    prepareStandardStreams();
    try {
        native::bindNativeOperations();
        ApplicationMain::main();
        std::fflush(nullptr);
        return ApplicationMain::exitStatus;
    } catch (const std::exception& error) {
        showFatalError(errorText(error));
    } catch (...) {
        showFatalError("Unknown error");
    }
    // A failure must not look like success to whoever started the program.
    return 1;
}
