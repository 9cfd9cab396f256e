# Harness canvas benchmark: the seeded 800-connector / 5,000-wire harness in
# the canvas page against plain React Flow with the same nodes and default
# edges, both in Debian's headless chromium (pan frame rate, first render,
# re-renders of one drag frame, Clean Up Routing). Part of `make bench-canvas`.
.PHONY: bench-canvas bench-canvas-page

bench-canvas: bench-canvas-page

bench-canvas-page: setup
	@node bench/canvas/run.mjs
