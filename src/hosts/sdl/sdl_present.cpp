// The desktop host's picture: the frame scaled into the window's pixels where it changed,
// sent to the display, read back for tests, and saved as a screenshot.
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hosts/common/png_io.hpp"
#include "hosts/common/screenshot.hpp"
#include "hosts/sdl/sdl_local.hpp"

namespace blockshift::platform::sdl {

namespace {

// The scaler mixes the bytes of two pixels one by one: the surface takes its words as they are
// when each of its channels is a whole byte.
bool bytewise(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0 &&
           f.Rshift % 8 == 0 && f.Gshift % 8 == 0 && f.Bshift % 8 == 0 &&
           (f.Amask == 0 || (f.Aloss == 0 && f.Ashift % 8 == 0));
}

} // namespace

void SdlHost::Impl::dropSurface() {
    if (reader) SDL_DestroyRenderer(reader);
    reader = nullptr;
    surface = nullptr;
    redrawAll = true;
}

bool SdlHost::Impl::ensureSurface() {
    if (x) {
        int w = 1, h = 1;
        SDL_GetWindowSize(window, &w, &h);
        w = std::max(w, 1);
        h = std::max(h, 1);
        if (x->pixels() && x->width() == w && x->height() == h) return true;
        if (x->resize(w, h)) {
            outputW = w;
            outputH = h;
            scaler.layout(pictureRect(outputW, outputH, scale), scale);
            redrawAll = true;
            return true;
        }
        x.reset(); // the server refused the memory: SDL's surface from now on
    }
    SDL_Surface* now = SDL_GetWindowSurface(window);
    if (!now) return false;
    if (now != surface) {
        if (reader) SDL_DestroyRenderer(reader);
        reader = nullptr; // made when a read-back asks for it
        surface = now;
        outputW = surface->w;
        outputH = surface->h;
        scaler.layout(pictureRect(outputW, outputH, scale), scale);
        if (!bytewise(*surface->format)) {
            staging.assign(static_cast<std::size_t>(outputW) * outputH * 4, 0);
        }
        redrawAll = true;
    }
    return true;
}

void SdlHost::Impl::mapColours() {
    const bool direct = !x && bytewise(*surface->format);
    for (int i = 0; i < 256; ++i) {
        const Uint8 r = dacLevelTo8Bit(palette[3 * i]), g = dacLevelTo8Bit(palette[3 * i + 1]),
                    b = dacLevelTo8Bit(palette[3 * i + 2]);
        colours[i] = direct ? SDL_MapRGB(surface->format, r, g, b)
                            : (0xFF000000u | Uint32{r} << 16 | Uint32{g} << 8 | b);
    }
}

void SdlHost::Impl::drawRect(const ScreenRect& r) {
    if (x) {
        scaler.draw(frame, colours, r, x->pixels(), x->pitch());
        return;
    }
    if (bytewise(*surface->format)) {
        scaler.draw(frame, colours, r, static_cast<std::uint8_t*>(surface->pixels),
                    surface->pitch);
        return;
    }
    const int pitch = outputW * 4;
    scaler.draw(frame, colours, r, staging.data(), pitch);
    const PixelRect o = scaler.outputOf(r);
    SDL_ConvertPixels(o.w, o.h, SDL_PIXELFORMAT_ARGB8888,
                      staging.data() + o.y * pitch + o.x * 4, pitch, surface->format->format,
                      static_cast<std::uint8_t*>(surface->pixels) + o.y * surface->pitch +
                          o.x * surface->format->BytesPerPixel,
                      surface->pitch);
}

void SdlHost::Impl::fillBars() {
    const PixelRect& p = scaler.picture();
    const SDL_Rect bars[] = {{0, 0, outputW, p.y},
                             {0, p.y + p.h, outputW, outputH - p.y - p.h},
                             {0, p.y, p.x, p.h},
                             {p.x + p.w, p.y, outputW - p.x - p.w, p.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        if (!x) {
            SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 0, 0, 0));
            continue;
        }
        for (int y = bar.y; y < bar.y + bar.h; ++y)
            std::memset(x->pixels() + static_cast<std::ptrdiff_t>(y) * x->pitch() + bar.x * 4,
                        0, static_cast<std::size_t>(bar.w) * 4);
    }
}

// Brings the window up to date with `frame` and `palette`; `changes` are the screen
// rectangles that differ from what it showed.
// Redraws only the changed columns of each changed row: the window's pixels keep the rest,
// and the rectangles sent around them include pixels that stayed as they were.
void SdlHost::Impl::drawChanged(const FrameChanges& c) {
    constexpr int block = static_cast<int>(FrameChanges::kBlockWidth);
    for (int y = c.firstRow; y <= c.lastRow && y < kHeight; ++y) {
        const RowSpan span = c.rows[y];
        if (span.empty()) continue;
        std::uint32_t bits = c.blocks[y];
        if (bits == 0) {
            drawRect({span.x0, y, span.x1, y});
            continue;
        }
        while (bits != 0) {
            const int first = std::countr_zero(bits);
            const int run = std::countr_one(bits >> first);
            const int x0 = std::max<int>(span.x0, first * block);
            const int x1 = std::min<int>(span.x1, (first + run) * block - 1);
            if (x0 <= x1) drawRect({x0, y, x1, y});
            bits = first + run >= 32 ? 0 : bits & ~((2u << (first + run - 1)) - 1u);
        }
    }
}

bool SdlHost::Impl::blank() const {
    std::array<bool, 256> black{};
    for (int i = 0; i < 256; ++i)
        black[i] = (palette[3 * i] | palette[3 * i + 1] | palette[3 * i + 2]) == 0;
    return std::all_of(frame.begin(), frame.end(), [&](std::uint8_t p) { return black[p]; });
}

void SdlHost::Impl::show(const Changes& changes, const FrameChanges* changed) {
    // The server may still be reading the last picture out of the shared pixels.
    if (x) x->waitIdle();
    if (redrawAll) {
        mapColours();
        fillBars();
    }
    const bool lock = !x && SDL_MUSTLOCK(surface);
    if (lock) SDL_LockSurface(surface);
    if (redrawAll) {
        drawRect(
            {0, 0, static_cast<int>(kScreenWidth) - 1, static_cast<int>(kScreenHeight) - 1});
    } else if (changed) {
        drawChanged(*changed);
    } else {
        for (int i = 0; i < changes.count; ++i) drawRect(changes.rects[i]);
    }
    if (lock) SDL_UnlockSurface(surface);

    if (!mapped) {
        // The program's first refreshes may be a cleared screen before its first text: the
        // window waits for a picture that shows something, for half a second at most.
        if (blank() && monotonicNow() - createdAt < kBlankStart) {
            redrawAll = false;
            repaint = false;
            return;
        }
        // Mapped with the picture as its background, the window never shows black.
        if (x) x->setAsBackground();
        SDL_ShowWindow(window);
        if (x) x->blackBackground();
        mapped = true;
    }
    const bool whole = redrawAll || repaint;
    std::array<UploadRect, Changes::kMax> rects;
    int n = 0;
    if (whole) {
        rects[n++] = {0, 0, outputW, outputH};
    } else {
        for (int i = 0; i < changes.count; ++i) {
            const PixelRect o = scaler.outputOf(changes.rects[i]);
            if (o.w > 0 && o.h > 0) rects[n++] = {o.x, o.y, o.w, o.h};
        }
    }
    if (x) {
        x->put(rects.data(), n);
    } else if (whole) {
        SDL_UpdateWindowSurface(window);
    } else if (n > 0) {
        std::array<SDL_Rect, Changes::kMax> sdlRects;
        for (int i = 0; i < n; ++i) sdlRects[i] = {rects[i].x, rects[i].y, rects[i].w, rects[i].h};
        SDL_UpdateWindowSurfaceRects(window, sdlRects.data(), n);
    }
    redrawAll = false;
    repaint = false;
    ++shown;
}

bool SdlHost::Impl::obscured() const {
    return mapped &&
           (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void SdlHost::present(const Frame& frame) {
    Impl& m = *impl_;
    // Hidden or minimised, nothing is looked at or drawn: the first present after it asks for
    // everything that changed meanwhile.
    if (m.obscured() || !m.ensureSurface()) return;
    const FrameChanges& changes = frame.changes();
    Changes rects;
    if (changes.any()) {
        m.help.apply(changes, frame.pixels(), m.frame);
        if (changes.palette) {
            m.palette = frame.palette();
            m.redrawAll = true;
        } else if (!m.redrawAll) {
            rects = changedRects(changes);
        }
    }
    if (m.redrawAll || m.repaint || rects.count > 0) m.show(rects, &changes);
}

PixelRect SdlHost::picture() const {
    return impl_->scaler.picture();
}

ScaleMode SdlHost::scaleMode() const {
    return impl_->scale;
}

std::vector<std::uint32_t> SdlHost::readBack(int& width, int& height) {
    Impl& m = *impl_;
    std::vector<std::uint32_t> pixels;
    width = height = 0;
    if (!m.ensureSurface()) return pixels;
    if (m.redrawAll) m.show({});
    if (m.x) {
        m.x->waitIdle();
        width = m.outputW;
        height = m.outputH;
        pixels.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width,
                        m.x->pixels() + static_cast<std::ptrdiff_t>(y) * m.x->pitch(),
                        static_cast<std::size_t>(width) * 4);
        for (auto& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
    if (!m.reader) m.reader = SDL_CreateSoftwareRenderer(m.surface);
    if (!m.reader) return pixels;
    width = m.outputW;
    height = m.outputH;
    pixels.resize(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(m.reader, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4) != 0) {
        pixels.clear();
    }
    for (auto& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

std::uint64_t SdlHost::shownFrames() const {
    return impl_->shown;
}

std::filesystem::path SdlHost::saveScreenshot() {
    Impl& m = *impl_;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::string notice;
    const Screenshot shot =
        takeScreenshot(m.directory, local, m.help.game(m.frame), m.palette, kName, notice);
    m.title.say(notice, now(), kNoticeTime);
    m.updateTitle(now());
    return shot.file;
}

std::string SdlHost::saveScreenshot(const std::filesystem::path& file) {
    return writeIndexedPng(file, impl_->help.game(impl_->frame), impl_->palette);
}

} // namespace blockshift::platform::sdl
