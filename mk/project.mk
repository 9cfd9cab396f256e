# Projects, the example workspace and the bill of materials.
#   make examples        regenerates the example project and BOM from the example netlist
#   make bench-project   save, open, re-import and BOM timings on the seeded 5,000-wire harness
#   make bench-viewer    the exported web viewer opened in chromium, 400 and 5,000 wires
.PHONY: examples bench-project

examples: setup
	@npx vite build --config bench/vite.bench.config.ts --ssr tools/examples/generate.ts --outDir build/examples --logLevel error
	@node build/examples/generate.js

bench-project: build
	@npx vite build --config bench/vite.bench.config.ts --ssr bench/project/prepare.ts --outDir bench/out/project --logLevel error
	@QUARNEL_EXE=$(BUILD_DIR)/quarnel node bench/project/run.mjs bench/out/project/prepare.js bench/project/floor.mjs

# The web viewer opened in chromium: 400 and 5,000 wires beside the bare template.
.PHONY: bench-viewer
bench-viewer: build
	@npx vite build --config bench/vite.bench.config.ts --ssr bench/viewer/prepare.ts --outDir bench/out/viewer --logLevel error
	@mkdir -p bench/out/viewer/pages
	@node bench/out/viewer/prepare.js $(BUILD_DIR)/ui/viewer.html bench/out/viewer/pages > bench/out/viewer/pages/prepared.txt
	@grep '^#' bench/out/viewer/pages/prepared.txt
	@node bench/viewer/run.mjs bench/out/viewer/pages bench/out/viewer/pages/prepared.txt
