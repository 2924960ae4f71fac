/*
 * Holds the process-wide current application, away flag and URL handler, and passes background and
 * foreground changes on to the application and the audio.
 */
#include "engine/platform/Application.h"

#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

Application* currentApplication = nullptr;
bool away = false;

Application::UrlHandler& urlHandler() {
    static Application::UrlHandler handler;
    return handler;
}

}  // namespace

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    // An application that was already replaced must not clear its successor.
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::current() {
    return currentApplication;
}

void Application::enterBackground() {
    if (away) {
        return;
    }
    // Set before the callbacks, so a repeated report made from inside them returns at once.
    away = true;
    Runtime::shared().audio().pauseAll();
    if (currentApplication) {
        currentApplication->didEnterBackground();
    }
}

void Application::enterForeground() {
    if (!away) {
        return;
    }
    away = false;
    if (currentApplication) {
        currentApplication->willEnterForeground();
    }
    // Audio resumes after the application has heard of the return, the reverse of the order on
    // leaving.
    Runtime::shared().audio().resumeAll();
}

bool Application::inBackground() {
    return away;
}

bool Application::openURL(const std::string& url) {
    if (url.empty() || !urlHandler()) {
        return false;
    }
    return urlHandler()(url);
}

void Application::setUrlHandler(UrlHandler handler) {
    urlHandler() = std::move(handler);
}

}  // namespace engine
