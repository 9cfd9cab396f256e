# Host targets: the start-up benchmark.
.PHONY: bench-startup

bench-startup: build
	@node bench/startup/run.mjs $(BUILD_DIR)
