# The two commands of the README: `make play` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=
JOBS       ?= $(shell nproc)
DATA_DIR   ?= $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/blockshift
# Configures the normal build; mk/*.mk use it too when they need that build.
CONFIGURE   = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

.PHONY: play play-pictures test deps test-deps build build-asan clean


deps:
	@tools/deps.sh

# Everything `make test` needs: the build's packages and every group in TEST_DEPS.
test-deps:
	@tools/deps.sh build $(TEST_DEPS)

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBLOCKSHIFT_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: test-deps build build-asan
	@echo "== normal build =="
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	@echo "== sanitizer build =="
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	@for t in $(TEST_EXTRA); do echo "== $$t =="; $(MAKE) --no-print-directory $$t || exit 1; done

# Quiet: the build's progress, then the one line that says where the game plays. Only the game
# and its pictures are built, not the tests, tools and benchmarks.
play: deps
	@mkdir -p $(BUILD)
	@tools/build-progress.sh $(BUILD)/configure.log \
	  $(CONFIGURE)
	@tools/build-progress.sh $(BUILD)/build.log \
	  cmake --build $(BUILD) -j $(JOBS) --target blockshift art_pictures
	@$(MAKE) --no-print-directory play-pictures
	@echo "Pictures and save files live in $(DATA_DIR)"
	@"$(abspath $(BUILD))/app/desktop/blockshift" --dir "$(DATA_DIR)"

# The built pictures into the folder the game plays in, never over one the player has changed.
play-pictures:
	@tools/play-pictures.sh "$(BUILD)/art" "$(DATA_DIR)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLEAN_DIRS)

# Further parts of the build (fuzzing, the browser page, packaging) keep their rules in
# mk/*.mk. Each may add to TEST_EXTRA the targets that `make test` runs after the two suites,
# and to TEST_DEPS the package groups (tools/packages/GROUP.txt) that its tests need, and to
# CLEAN_DIRS the build folders of its own that `make clean` removes.
TEST_EXTRA :=
TEST_DEPS :=
CLEAN_DIRS :=
-include mk/*.mk
