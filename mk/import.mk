# Import benchmark: validation plus graph building of a seeded 5,000-wire sheet.
.PHONY: bench-import

bench-import: setup
	@npx vite build --ssr bench/import/run.ts --outDir bench/out/import --emptyOutDir --logLevel error
	@node bench/out/import/run.js
