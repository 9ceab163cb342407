# The two commands of the README are `make run` and `make test`.
# Each installs what is missing first, so both work on a fresh machine.
# Plain `make` builds the program; `make install` installs it under PREFIX
# (staged under DESTDIR when given), `make uninstall` removes it.

JOBS  := $(shell nproc)
BUILD := build
TESTBUILD := build-asan
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all run test test-release build bench clean deps install uninstall

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) --target kestrix

run: build
	@scripts/run-example $(BUILD)/kestrix

test: deps
	@cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIX_SANITIZE=ON >/dev/null
	@cmake --build $(TESTBUILD)
	@cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

# The tests that run the built program as a child, against the shipped build.
test-release: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L end-to-end

install: build
	@scripts/install-kestrix install $(BUILD)/kestrix "$(DESTDIR)$(PREFIX)"

uninstall:
	@scripts/install-kestrix uninstall "$(DESTDIR)$(PREFIX)"

bench: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) --target benchmarks
	@scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(TESTBUILD)
