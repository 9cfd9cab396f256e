# Quarnel: `make run` sets up, builds and starts the program; `make test` sets up,
# builds and runs every test suite. Subsystems add benchmark and extra test
# targets in mk/*.mk (EXTRA_TESTS lists the extra suites `make test` runs).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
EXTRA_TESTS :=

.PHONY: all setup configure build run test test-cpp test-ui test-e2e typecheck clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run $(BUILD_DIR)/quarnel

# -k: every suite runs; make fails when any of them failed.
test: build
	@$(MAKE) --no-print-directory -k test-cpp test-ui test-e2e $(EXTRA_TESTS)

test-cpp: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-ui: typecheck
	@npx vitest run --passWithNoTests

typecheck: setup
	@npx tsc --noEmit -p tsconfig.json

test-e2e: build
	@bash scripts/e2e $(BUILD_DIR)/quarnel

clean:
	rm -rf $(BUILD_DIR) ui/dist

include $(wildcard mk/*.mk)
