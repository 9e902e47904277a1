# Installing and packaging:
#   make install [PREFIX=/usr/local] [DESTDIR=...]   the programs, pictures, desktop entry,
#                                                    icons, metadata and manual pages
#   make package                                     $(BUILD)/blockshift_VERSION_ARCH.deb
#   make reproducible                                the package of the last commit built twice,
#                                                    in two folders, compared byte for byte
PREFIX ?= /usr/local
REPRODUCIBLE_BUILD ?= build-reproducible

.PHONY: install package install-test reproducible

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Under the umask dpkg-deb gives a package's members, whatever the caller's.
package: build
	@tools/deps.sh package
	umask 022 && cmake --build $(BUILD) --target package

# Not part of `make test`: two whole builds.
reproducible: deps
	@tools/deps.sh package
	tools/reproducible.sh $(REPRODUCIBLE_BUILD) $(JOBS)

# Run by `make test` after the two suites, on the normal build.
install-test:
	tests/install/check.sh $(BUILD)

TEST_EXTRA += install-test
TEST_DEPS += package
CLEAN_DIRS += $(REPRODUCIBLE_BUILD)
