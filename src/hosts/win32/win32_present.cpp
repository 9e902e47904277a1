// The Windows host's picture: the frame scaled into a DIB section of the window's size where
// it changed, and only those rectangles blitted to the window; the first picture is drawn
// before the window shows. F12 saves the game's picture as a screenshot.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hosts/common/png_io.hpp"
#include "hosts/common/screenshot.hpp"
#include "hosts/win32/win32_local.hpp"

namespace blockshift::platform::win32 {

bool Win32Host::Impl::resize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (bitmap && w == outputW && h == outputH) return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // top-down, as the scaler writes
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP now = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!now) return false;
    GdiFlush();
    HGDIOBJ old = SelectObject(memoryDc, now);
    if (!oldBitmap) oldBitmap = old;
    if (bitmap) DeleteObject(bitmap);
    bitmap = now;
    pixels = static_cast<std::uint8_t*>(bits);
    pitch = w * 4;
    outputW = w;
    outputH = h;
    scaler.layout(pictureRect(w, h, scale), scale);
    redrawAll = true;
    // A shown window is drawn again at once: the PC may stand still, or the picture not change.
    if (mapped) show({});
    return true;
}

void Win32Host::Impl::mapColours() {
    // A 32-bit DIB's word is 0x00RRGGBB.
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t r = dacLevelTo8Bit(palette[3 * i]), g = dacLevelTo8Bit(palette[3 * i + 1]),
                            b = dacLevelTo8Bit(palette[3 * i + 2]);
        colours[i] = r << 16 | g << 8 | b;
    }
}

void Win32Host::Impl::fillBars() {
    const PixelRect& p = scaler.picture();
    const PixelRect bars[] = {{0, 0, outputW, p.y},
                              {0, p.y + p.h, outputW, outputH - p.y - p.h},
                              {0, p.y, p.x, p.h},
                              {p.x + p.w, p.y, outputW - p.x - p.w, p.h}};
    for (const PixelRect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        for (int y = bar.y; y < bar.y + bar.h; ++y)
            std::memset(pixels + static_cast<std::ptrdiff_t>(y) * pitch + bar.x * 4, 0,
                        static_cast<std::size_t>(bar.w) * 4);
    }
}

bool Win32Host::Impl::blank() const {
    std::array<bool, 256> black{};
    for (int i = 0; i < 256; ++i)
        black[i] = (palette[3 * i] | palette[3 * i + 1] | palette[3 * i + 2]) == 0;
    return std::all_of(frame.begin(), frame.end(), [&](std::uint8_t p) { return black[p]; });
}

void Win32Host::Impl::blit(int x, int y, int w, int h) {
    if (w > 0 && h > 0) BitBlt(windowDc, x, y, w, h, memoryDc, x, y, SRCCOPY);
}

void Win32Host::Impl::paint() {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    if (redrawAll) {
        mapColours();
        fillBars();
        scaler.draw(frame, colours, {0, 0, kWidth - 1, kHeight - 1}, pixels, pitch);
        redrawAll = false;
    }
    const RECT& r = ps.rcPaint;
    BitBlt(ps.hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDc, r.left, r.top,
           SRCCOPY);
    EndPaint(window, &ps);
}

void Win32Host::Impl::show(const Changes& changes, const FrameChanges*) {
    // GDI may still be reading the pixels for a blit it has batched.
    GdiFlush();
    const bool whole = redrawAll;
    if (redrawAll) {
        mapColours();
        fillBars();
        scaler.draw(frame, colours, {0, 0, kWidth - 1, kHeight - 1}, pixels, pitch);
    } else {
        for (int i = 0; i < changes.count; ++i)
            scaler.draw(frame, colours, changes.rects[i], pixels, pitch);
    }
    redrawAll = false;
    if (!mapped) {
        // The program's first refreshes may be a cleared screen before its first text: the
        // window waits for a picture that shows something, for half a second at most.
        if (blank() && counterNow() - createdAt < kBlankStart) return;
        mapped = true;
        // The first paint shows the picture drawn already: nothing else is ever seen.
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        ++shown;
        return;
    }
    if (whole) {
        blit(0, 0, outputW, outputH);
    } else {
        for (int i = 0; i < changes.count; ++i) {
            const PixelRect o = scaler.outputOf(changes.rects[i]);
            blit(o.x, o.y, o.w, o.h);
        }
    }
    GdiFlush();
    ++shown;
}

void Win32Host::present(const Frame& frame) {
    Impl& m = *impl_;
    // Minimised, nothing is drawn: the first present after it asks for everything that changed.
    if (m.mapped && IsIconic(m.window)) return;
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
    if (m.redrawAll || rects.count > 0 || !m.mapped) m.show(rects, &changes);
}

PixelRect Win32Host::picture() const {
    return impl_->scaler.picture();
}

std::uint64_t Win32Host::shownFrames() const {
    return impl_->shown;
}

std::filesystem::path Win32Host::saveScreenshot() {
    Impl& m = *impl_;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &t);
    std::string notice;
    const Screenshot shot =
        takeScreenshot(m.directory, local, m.help.game(m.frame), m.palette, kName, notice);
    m.title.say(notice, now(), kNoticeTime);
    m.updateTitle(now());
    return shot.file;
}

std::string Win32Host::saveScreenshot(const std::filesystem::path& file) {
    return writeIndexedPng(file, impl_->help.game(impl_->frame), impl_->palette);
}

} // namespace blockshift::platform::win32
