// The floor of the start-up figures: the least an SDL2 program can do to show a window. It
// opens a window of the size given (what the game would open on this display), makes SDL's
// accelerated renderer, clears and presents once, notes the moments of these steps like the game
// does (the file named by QUORVEL_START_TRACE), then waits for the window to be closed or a stop
// signal.
//
//   floor_window WIDTH HEIGHT

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long residentKb() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::FILE* trace = nullptr;

void note(const char* what) {
    if (!trace) {
        return;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(trace, "%lld %ld %s\n",
                 static_cast<long long>(std::chrono::nanoseconds(now).count()), residentKb(), what);
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 750;
    const int height = argc > 2 ? std::atoi(argv[2]) : 1334;
    if (const char* path = std::getenv("QUORVEL_START_TRACE")) {
        trace = std::fopen(path, "w");
    }
    note("main");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    note("video started");
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    note("window created");
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    note("renderer and GL context");
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    note("first present");
    if (trace) {
        std::fclose(trace);
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
