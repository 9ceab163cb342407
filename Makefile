# The two commands of the README are `make run` and `make test`.
# Each installs what is missing first, so both work on a fresh machine.

JOBS  := $(shell nproc)
BUILD := build
TESTBUILD := build-asan

.PHONY: run test build bench clean deps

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

bench: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) --target benchmarks
	@scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(TESTBUILD)
