# The new user's netlist: bill-of-materials and re-import counts beside the truth of the generated harness.
.PHONY: bench-road

bench-road: setup
	@npx vite build --config bench/vite.bench.config.ts --ssr bench/road/run.ts --outDir bench/out/road-build --logLevel error
	@node bench/out/road-build/run.js bench/out/road
