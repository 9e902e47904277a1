# Installing and packaging:
#   make install [PREFIX=/usr/local] [DESTDIR=...]   the programs, pictures, desktop entry,
#                                                    icons, metadata and manual pages
#   make uninstall [PREFIX=...] [DESTDIR=...]        removes what `make install` put in place
#   make package                                     the Debian source and binary packages,
#                                                    built by dpkg-buildpackage from debian/, in
#                                                    $(BUILD)/package/; the binary package is
#                                                    also $(BUILD)/blockshift_VERSION_ARCH.deb
#   make reproducible                                the package of the last commit built twice,
#                                                    in two folders, compared byte for byte
#   make deb-chroot                                  the package built by sbuild in a clean
#                                                    chroot, compared with `make package`'s
PREFIX ?= /usr/local
REPRODUCIBLE_BUILD ?= build-reproducible
CHROOT_BUILD ?= build-chroot

.PHONY: install uninstall package install-test reproducible deb-chroot

install: build
	tools/install.sh install $(BUILD) "$(PREFIX)"

uninstall:
	tools/install.sh uninstall $(BUILD) "$(PREFIX)"

# The build's tests run in the package's own build (dpkg-buildpackage), as a distribution's
# build runs them; DEB_BUILD_OPTIONS=nocheck leaves them out.
package:
	@tools/deps.sh build package
	tools/package.sh $(BUILD)/package $(JOBS)
	cp $(BUILD)/package/blockshift_*.deb $(BUILD)/

# Not part of `make test`: two whole builds.
reproducible:
	@tools/deps.sh build package
	tools/reproducible.sh $(REPRODUCIBLE_BUILD) $(JOBS)

# Not part of `make test`: a chroot made from nothing and a whole build in it.
deb-chroot: package
	@tools/deps.sh chroot
	tools/deb-chroot.sh $(CHROOT_BUILD) $(BUILD)/package $(JOBS)

# Run by `make test` after the two suites, on the normal build.
install-test:
	tests/install/check.sh $(BUILD) $(JOBS)

TEST_EXTRA += install-test
TEST_DEPS += package
CLEAN_DIRS += $(REPRODUCIBLE_BUILD) $(CHROOT_BUILD)
