# Export benchmark: Build PDF and the web viewer on the seeded 5,000-wire /
# 800-connector harness in the real window, the viewer opened in chromium.
.PHONY: bench-export

bench-export: build
	@npx vite build --ssr bench/export/netlistFile.ts --outDir bench/out/export --emptyOutDir --logLevel error
	@node bench/out/export/netlistFile.js bench/out/export/harness_5000.csv
	@QUARNEL_EXE=$(BUILD_DIR)/quarnel node bench/export/run.mjs bench/out/export/harness_5000.csv
