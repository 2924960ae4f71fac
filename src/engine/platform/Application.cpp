#include "engine/platform/Application.h"

#include <utility>

namespace engine {

namespace {

Application* currentApplication = nullptr;

Application::UrlHandler& urlHandler() {
    static Application::UrlHandler handler;
    return handler;
}

}  // namespace

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::current() {
    return currentApplication;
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
