# Export benchmark: Build PDF on seeded harnesses of 400 wires / 60 connectors
# and 5,000 wires / 800 connectors, and the web viewer of the larger, in the
# real window; the viewer opened in chromium.
.PHONY: bench-export

bench-export: build
	@npx vite build --ssr bench/export/netlistFile.ts --outDir bench/out/export --emptyOutDir --logLevel error
	@node bench/out/export/netlistFile.js bench/out/export/harness_400.csv 400 60
	@node bench/out/export/netlistFile.js bench/out/export/harness_5000.csv
	@QUARNEL_EXE=$(BUILD_DIR)/quarnel node bench/export/run.mjs bench/out/export/harness_400.csv bench/out/export/harness_5000.csv
