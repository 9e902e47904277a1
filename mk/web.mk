# The browser page: `make web` builds it into build-web/, `make web-play` serves it on this
# machine, `make web-test` (part of `make test`) drives it in headless Chromium.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8640
WEB_PICTURES := *.vga # all the art generator drew, as `make play` copies them
# Debian's emscripten runs offline with its own node modules; its system libraries are built
# once into a cache of the build's own, as the shipped one is read-only.
WEB_ENV := NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE= EM_CACHE=$(CURDIR)/$(WEB_BUILD)/em-cache

.PHONY: web web-play web-test web-deps

web-deps:
	@tools/deps.sh build web

# The pictures are drawn by the native art generator.
web: web-deps
	$(CONFIGURE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target art_pictures
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
	  $(CMAKE_FLAGS) >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS) --target blockshift_page
	@mkdir -p $(WEB_BUILD)/page
	cp web/index.html web/*.js web/page.css $(WEB_BUILD)/cmake/app/blockshift.js \
	  $(WEB_BUILD)/cmake/app/blockshift.wasm $(addprefix $(BUILD)/art/,$(WEB_PICTURES)) \
	  $(WEB_BUILD)/page/
	@echo "The page is in $(WEB_BUILD)/page/"

web-play: web
	node tools/web/serve.mjs $(WEB_BUILD)/page $(WEB_PORT)

web-test: web
	node tests/web/serve_test.mjs
	npm ci --no-audit --no-fund --ignore-scripts
	node tests/web/page_test.mjs $(WEB_BUILD)/page $(WEB_BUILD)/report
	cmake --build $(BUILD) -j $(JOBS) --target blockshift-run
	node tests/web/phone_test.mjs $(WEB_BUILD)/page $(WEB_BUILD)/report
	node tests/web/travel_test.mjs $(WEB_BUILD)/page $(WEB_BUILD)/report $(BUILD)/tools/run/blockshift-run

TEST_EXTRA += web-test
TEST_DEPS += web
CLEAN_DIRS += $(WEB_BUILD)
