# Side and Data Panel timings (search keystroke, filter toggle, selection
# change on the 5,000-wire harness); part of `make bench-canvas`.
.PHONY: bench-panels bench-canvas

bench-canvas: bench-panels

bench-panels: setup
	@node bench/canvas/panels.bench.mjs
