# Installing and packaging:
#   make install [PREFIX=/usr/local] [DESTDIR=...]   the programs, pictures, desktop entry,
#                                                    icons, metadata and manual pages
#   make package                                     $(BUILD)/blockshift_VERSION_ARCH.deb
PREFIX ?= /usr/local

.PHONY: install package install-test

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	@tools/deps.sh package
	cmake --build $(BUILD) --target package

# Run by `make test` after the two suites, on the normal build.
install-test:
	tests/install/check.sh $(BUILD)

TEST_EXTRA += install-test
TEST_DEPS += package
