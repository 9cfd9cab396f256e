# Shell targets: the real-window suites that need the test build (the bug
# report and the user road send to a local HTTPS server on 127.0.0.1:18444,
# the test build's report site; the canvas, sweep, dimming and export suites
# read the wire drawing's model, a door only the test build has), and the
# menu and shortcut timings with the 5,000-wire harness open.
.PHONY: test-shell-testnet test-userroad bench-shell

# The suites run one after the other: two of them serve the one report site.
TESTNET_CMAKE_FLAGS += -DQUARNEL_BUG_REPORT_ORIGIN=https://127.0.0.1:18444

test-shell-testnet: build-testnet
	@QUARNEL_TESTNET_DIR=$(TESTNET_ABS) QUARNEL_EXE=$(TESTNET_ABS)/quarnel QUARNEL_SCREENSHOTS=$(abspath $(BUILD_DIR))/e2e-screenshots timeout --kill-after=30 5400 \
	  node --test --test-concurrency=1 --test-reporter=spec --test-timeout=1800000 tests/e2e/bugreport.test.mjs tests/e2e/userroad.test.mjs \
	  tests/e2e/canvas.test.mjs tests/e2e/canvas_sweep.test.mjs tests/e2e/dimming.test.mjs tests/e2e/export.test.mjs

test-userroad: build-testnet
	@QUARNEL_TESTNET_DIR=$(TESTNET_ABS) QUARNEL_EXE=$(TESTNET_ABS)/quarnel QUARNEL_SCREENSHOTS=$(abspath $(BUILD_DIR))/e2e-screenshots timeout --kill-after=30 1800 \
	  node --test --test-reporter=spec --test-timeout=1800000 tests/e2e/userroad.test.mjs

EXTRA_TESTS += test-shell-testnet

bench-shell: build
	@npx vite build --config bench/vite.bench.config.ts --ssr bench/shell/writeNetlist.ts --outDir bench/out/shell --logLevel error
	@node bench/shell/run.mjs
