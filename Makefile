# The two commands of the README are `make run` and `make test`.
# Each installs what is missing first, so both work on a fresh machine.
# Plain `make` builds the program; `make install` installs it under PREFIX
# (staged under DESTDIR when given), `make uninstall` removes it.
# `make deb` builds the Debian package build/kestrix_VERSION_amd64.deb of the
# same files, `make check-deb` checks it (CI).
# `make test-release` runs the end-to-end tests against the program as shipped
# (`make build`'s optimised build); WERROR=ON makes warnings errors (CI).
# `make test-windows` cross-builds for Windows with MinGW-w64 and runs the
# tests of the layers below the dialog under Wine. `make windows` builds what
# a Windows user downloads: build-windows/kestrix.exe and kestrix.com, the zip
# kestrix-VERSION-windows.zip and the installer kestrix-VERSION-setup.exe
# beside it; `make test-windows` checks them too (tests/package/check-windows).
# `make bench` runs the Linux build's benchmarks (no Windows tools needed);
# `make bench-windows` the Windows build's under Wine, beside the Linux one's.

JOBS  := $(shell nproc)
BUILD := build
TESTBUILD := build-asan
WINBUILD := build-windows
PREFIX ?= /usr/local
DESTDIR ?=
WERROR ?= OFF
CONFIGURE = -G Ninja -DKESTRIX_WERROR=$(WERROR)

.PHONY: all run test test-release test-windows windows windows-build windows-deps build bench bench-build \
  bench-windows clean deps install uninstall deb check-deb format check-format

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CONFIGURE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) --target kestrix

run: build
	@scripts/run-example $(BUILD)/kestrix

test: deps
	@cmake -S . -B $(TESTBUILD) $(CONFIGURE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIX_SANITIZE=ON >/dev/null
	@cmake --build $(TESTBUILD)
	@cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

test-release: build
	@cmake --build $(BUILD) --target end_to_end_tests
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L end-to-end

windows-deps: deps
	@scripts/windows-deps $(WINBUILD)

# The Linux program too: the Windows conversion's workbook is compared with its;
# and the Linux safety cases, which drive the Windows program under Wine as well.
windows-build: build windows-deps
	@cmake --build $(BUILD) --target sheet_end_to_end_tests
	@cmake -S . -B $(WINBUILD) $(CONFIGURE) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/MinGW.cmake -DKESTRIX_WINDOWS_DEPS=$(CURDIR)/$(WINBUILD)/deps/prefix \
	  -DKESTRIX_LINUX_PROGRAM=$(CURDIR)/$(BUILD)/kestrix \
	  -DKESTRIX_LINUX_SAFETY_TESTS=$(CURDIR)/$(BUILD)/tests/sheet/sheet_end_to_end_tests >/dev/null
	@cmake --build $(WINBUILD)

windows: windows-build
	@cmake --build $(WINBUILD) --target windows_packages

test-windows: windows
	@scripts/test-windows $(WINBUILD) -j $(JOBS)
	@tests/package/check-windows $(WINBUILD)

format: deps
	@scripts/format

check-format: deps
	@scripts/format --check

install: build
	@scripts/install-kestrix install $(BUILD)/kestrix "$(DESTDIR)$(PREFIX)" "$(PREFIX)"

uninstall:
	@scripts/install-kestrix uninstall "$(DESTDIR)$(PREFIX)"

deb: build
	@cd $(BUILD) && cpack -G DEB

check-deb: deb
	@tests/package/check-deb $(BUILD)/kestrix_*_amd64.deb

bench-build: deps
	@cmake -S . -B $(BUILD) $(CONFIGURE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) --target benchmarks kestrix

bench: bench-build
	@scripts/run-benchmarks $(BUILD)

# The Linux build's benchmarks and program too: the Windows figures stand beside theirs.
bench-windows: bench-build windows-build
	@scripts/run-windows-benchmarks $(WINBUILD) $(BUILD)

clean:
	rm -rf $(BUILD) $(TESTBUILD) $(WINBUILD)
