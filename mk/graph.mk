# Harness graph benchmark: graph building, layout, placement and routing
# against the plain route search, elkjs and dagre.
.PHONY: bench-graph

bench-graph: setup
	@npx vite build --config bench/vite.bench.config.ts --ssr bench/graph/graphBench.ts --outDir bench/out/graph
	@node bench/out/graph/graphBench.js
