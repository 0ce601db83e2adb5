// The floor for the window's start-up time and memory: a bare SDL2 program that opens an
// 800 x 600 window the way optikbank does (same hints, default renderer, one streaming
// texture), presents one frame of the bench's grey (again whenever the window is exposed,
// as any window must) and waits to be closed.
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**)
{
    constexpr int width = 800;
    constexpr int height = 600;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // Hidden until the renderer is set up, which may replace the window.
    SDL_Window* window = SDL_CreateWindow("sdl_floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
    if (!texture) return 1;
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height, 0xFFC8C8C8);
    SDL_UpdateTexture(texture, nullptr, frame.data(), width * 4);
    SDL_ShowWindow(window);
    auto show = [&] {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    };
    show();
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) show();
    }
    SDL_Quit();
    return 0;
}
