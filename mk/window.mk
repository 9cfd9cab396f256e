# Real-window benchmark: search, filter, selection, expand/collapse all, hover
# and pan timed in the program's own window (WebKitGTK under Xvfb) on seeded
# harnesses of 60 and 800 connectors, beside the same in headless chromium.
.PHONY: bench-window

bench-window: build
	@node bench/window/run.mjs
