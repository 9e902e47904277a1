# The browser page: `make web` builds it into build-web/page/, `make web-play` serves it on
# this machine, `make web-test` (part of `make test`) drives it in headless Chromium, Firefox
# and WebKitGTK, and `make web-bench` measures its delivery (bench/web/).
WEB_BUILD ?= build-web
WEB_PORT  ?= 8640
WEB_PICTURES := *.vga # all the art generator drew, as `make play` copies them
WEB_ICONS := icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png favicon.png
# Debian's emscripten runs offline with its own node modules; its system libraries are built
# once into a cache of the build's own, as the shipped one is read-only.
WEB_ENV := NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE= EM_CACHE=$(CURDIR)/$(WEB_BUILD)/em-cache

.PHONY: web web-play web-test web-deps web-bench

web-deps:
	@tools/deps.sh build web

# The page's build step and tests run on the npm packages of package-lock.json, installed
# again only when the lock file changes.
NPM_STAMP := node_modules/.blockshift-installed
$(NPM_STAMP): package-lock.json
	npm ci --no-audit --no-fund --ignore-scripts
	@touch $@

# The pictures and icons are drawn by the native art generator; tools/web/build.mjs names every
# file by its content's hash and compresses it. The page's version is the project's.
web: web-deps $(NPM_STAMP)
	$(CONFIGURE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target art_pictures web_icons
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
	  $(CMAKE_FLAGS) >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS) --target blockshift_page
	node tools/web/build.mjs --out $(WEB_BUILD)/page --page web \
	  --version "$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(WEB_BUILD)/cmake/CMakeCache.txt)" \
	  --program $(WEB_BUILD)/cmake/app/page/blockshift.js --fetch $(WEB_BUILD)/cmake/app/page/blockshift.wasm \
	  $$(for p in $(BUILD)/art/$(WEB_PICTURES); do printf -- '--fetch %s ' "$$p"; done) \
	  $(foreach i,$(WEB_ICONS),--add $(BUILD)/art/web-icons/$(i))

web-play: web
	node tools/web/serve.mjs $(WEB_BUILD)/page $(WEB_PORT)

web-test: web
	node tests/web/serve_test.mjs
	node tests/web/build_test.mjs
	node tests/web/page_test.mjs $(WEB_BUILD)/page $(WEB_BUILD)/report
	cmake --build $(BUILD) -j $(JOBS) --target blockshift-run
	node tests/web/phone_test.mjs $(WEB_BUILD)/page $(WEB_BUILD)/report
	node tests/web/gamepad_test.mjs $(WEB_BUILD)/page
	node tests/web/travel_test.mjs $(WEB_BUILD)/page $(WEB_BUILD)/report $(BUILD)/tools/run/blockshift-run
	node tests/web/limits_test.mjs $(WEB_BUILD)/page $(WEB_BUILD)/report $(BUILD)/tools/run/blockshift-run
	node tests/web/engines_test.mjs firefox $(WEB_BUILD)/page $(WEB_BUILD)/report
	node tests/web/engines_test.mjs webkit $(WEB_BUILD)/page $(WEB_BUILD)/report

# Not a test: figures for a person to read, with the load average they were taken at.
web-bench: web
	cd bench/web && npm ci --no-audit --no-fund --ignore-scripts
	node bench/web/delivery.mjs $(WEB_BUILD)/page $(WEB_BUILD)/bench

TEST_EXTRA += web-test
TEST_DEPS += web
CLEAN_DIRS += $(WEB_BUILD)
