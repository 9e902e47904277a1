# The Windows build: `make windows` cross-builds with Debian's mingw-w64 (cmake/mingw-w64.cmake)
# into build-windows/; `make windows-test` (part of `make test`) runs its unit suites and
# programs under Wine, in a prefix of the build's own (build-windows/cmake/wine), with no
# display.
WINDOWS_BUILD ?= build-windows
# The time of the last commit for whatever carries a date (the packages); the programs carry none.
WINDOWS_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null || echo 0)

.PHONY: windows windows-deps windows-test windows-reproducible

windows-deps:
	@tools/deps.sh build windows

# The tests' pictures are drawn by the native art generator, as for the page.
windows: windows-deps
	$(CONFIGURE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target art_pictures blockshift-run
	SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$(WINDOWS_EPOCH)} cmake -S . -B $(WINDOWS_BUILD)/cmake \
	  -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DBLOCKSHIFT_ART_DIR=$(CURDIR)/$(BUILD)/art $(CMAKE_FLAGS) >/dev/null
	SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$(WINDOWS_EPOCH)} cmake --build $(WINDOWS_BUILD)/cmake -j $(JOBS)

# The unit suites under Wine, then every scene script played by both runners, whose captures
# (and a PNG shot beside every dump) must be the same bytes.
WINDOWS_WINE = $(CURDIR)/tools/windows/wine.sh $(CURDIR)/$(WINDOWS_BUILD)/cmake/wine
windows-test: windows
	ctest --test-dir $(WINDOWS_BUILD)/cmake --output-on-failure --no-tests=error -j $(JOBS)
	tests/win32/system_dlls.sh $(WINDOWS_BUILD)/cmake
	tests/win32/scenes.sh $(WINDOWS_BUILD)/scenes $(BUILD)/art tests/scenes/scripts \
	  $(CURDIR)/$(BUILD)/tools/run/blockshift-run --dir . -- \
	  $(WINDOWS_WINE) $(CURDIR)/$(WINDOWS_BUILD)/cmake/tools/run/blockshift-run.exe --dir .

# Not part of `make test`: two whole cross builds, compared program by program.
windows-reproducible: windows-deps
	tools/windows/reproducible.sh $(WINDOWS_BUILD)/reproducible $(JOBS)

TEST_EXTRA += windows-test
TEST_DEPS += windows
CLEAN_DIRS += $(WINDOWS_BUILD)
