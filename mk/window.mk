# Real-window benchmark: search, filter, selection, expand/collapse all, hover
# and pan timed in the program's own window (WebKitGTK under Xvfb) on seeded
# harnesses of 60 and 800 connectors, beside the same in headless chromium.
.PHONY: bench-window

# The window is the test build's: the driver reads the wire drawing's model
# through the door only that build has.
bench-window: build build-testnet
	@QUARNEL_EXE=$(TESTNET_ABS)/quarnel node bench/window/run.mjs
