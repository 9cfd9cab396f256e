# Host targets: the start-up and message-box benchmarks.
.PHONY: bench-startup

bench-startup: build
	@node bench/startup/run.mjs $(BUILD_DIR)

# The time from an alert to its native box, for a 1.6 MB text against a short one.
.PHONY: bench-message-box
bench-message-box: build
	@timeout --kill-after=30 1800 node bench/host/message_box.mjs $(BUILD_DIR)
