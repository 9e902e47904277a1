# blockshift.exe's window and the Windows packages under Wine (tests/win32/), part of
# `make test`. The Windows build takes the icon, like the pictures, from the native build's art
# generator, drawn before it starts; the window's test replays its recording in the native
# blockshift-run.
.PHONY: windows-art windows-gui-test

windows: windows-art

windows-art: deps
	$(CONFIGURE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target windows_icon

windows-gui-test: windows
	@tools/deps.sh windows-gui
	tests/sdl/in_xvfb.sh tests/win32/gui_session.sh $(WINDOWS_BUILD)/cmake $(BUILD)
	tests/sdl/in_xvfb.sh tests/win32/installer_session.sh \
	  $(WINDOWS_BUILD)/blockshift-$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(WINDOWS_BUILD)/cmake/CMakeCache.txt)-windows-x64-setup.exe

TEST_EXTRA += windows-gui-test
TEST_DEPS += windows-gui

# A benchmark, never part of `make test`: blockshift.exe under Wine beside the desktop game.
.PHONY: bench-windows
bench-windows: build windows
	@tools/deps.sh bench windows-gui
	bench/windows_vs_desktop.sh $(BUILD) $(WINDOWS_BUILD)/cmake $(BENCH_ROUNDS) $(BENCH_SECONDS)
