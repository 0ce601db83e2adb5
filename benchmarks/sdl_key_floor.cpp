// The floor for key to new pixels in a large window: a bare SDL2 program that, at each key,
// writes a whole frame of the window's size into one streaming texture and presents it 1:1
// (the least any program that shows a new picture at that size must do), the way optikbank
// opens its window (same hints, default renderer or the one SDL_RENDER_DRIVER names).
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**)
{
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("sdl_key_floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800,
                                          600, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> frame;
    std::uint32_t colour = 0xFFC8C8C8;
    auto show = [&] {
        int outW = 0;
        int outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        if (!texture || outW != width || outH != height) {
            if (texture) SDL_DestroyTexture(texture);
            width = outW;
            height = outH;
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            frame.assign(static_cast<std::size_t>(width) * height, 0);
        }
        for (std::uint32_t& pixel : frame) pixel = colour;
        SDL_UpdateTexture(texture, nullptr, frame.data(), width * 4);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    };
    SDL_ShowWindow(window);
    show();
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_KEYDOWN) {
            colour = colour == 0xFFC8C8C8 ? 0xFF3060A0 : 0xFFC8C8C8;
            show();
        } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED
                                                     || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            show();
        }
    }
    SDL_Quit();
    return 0;
}
