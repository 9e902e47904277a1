# The Windows window host (win32_*.cpp around win32_local.hpp) and its keyboard.
add_library(blockshift_win32_window STATIC win32_window.cpp win32_events.cpp win32_present.cpp
                                           keyboard.cpp)
target_link_libraries(blockshift_win32_window PUBLIC blockshift_hosts_common blockshift_native blockshift_win32_files
                      PRIVATE blockshift_screenshot blockshift_png user32 gdi32 winmm)
# Windows 10's calls (per-monitor DPI, high-resolution timers); older ones fall back at run time.
target_compile_definitions(blockshift_win32_window PRIVATE _WIN32_WINNT=0x0A00 WINVER=0x0A00)
