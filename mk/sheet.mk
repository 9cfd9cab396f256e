# Spreadsheet reader: libFuzzer harnesses (clang-14, ASan + UBSan) and the
# benchmark against its peers.
#   make fuzz-build                builds the fuzzers into $(BUILD_DIR)/fuzz
#   make fuzz-smoke                runs each fuzzer for FUZZ_SECONDS (part of `make test`)
#   make fuzz FUZZ_SECONDS=600     a longer run, findings kept in $(BUILD_DIR)/fuzz
#   make bench-sheet               ratios against SheetJS, openpyxl, papaparse and `unzip -p`

FUZZ_CXX ?= clang++-14
FUZZ_SECONDS ?= 30
FUZZ_DIR := $(BUILD_DIR)/fuzz
# Other subsystems add their harnesses to FUZZERS (mk/bridge.mk).
FUZZERS += csv_fuzzer workbook_fuzzer
SHEET_SOURCES := $(wildcard src/sheet/*.cpp src/sheet/*/*.cpp)
SHEET_HEADERS := $(wildcard src/sheet/*.h src/sheet/*/*.h src/common/*.h) fuzz/fuzz_file.h
FUZZ_OBJECTS := $(patsubst src/sheet/%.cpp,$(FUZZ_DIR)/obj/%.o,$(SHEET_SOURCES))
FUZZ_COMMON_FLAGS := -std=c++20 -O1 -g -Isrc -fno-sanitize-recover=all -fno-omit-frame-pointer
FUZZ_CXXFLAGS := $(FUZZ_COMMON_FLAGS) -fsanitize=fuzzer,address,undefined
FUZZ_LIBRARY_FLAGS := $(FUZZ_COMMON_FLAGS) -fsanitize=fuzzer-no-link,address,undefined
# Expanded when linking, after `setup` has installed libzip.
FUZZ_LIBS = $(shell pkg-config --libs libzip) -lpthread

.PHONY: fuzz-build fuzz-binaries fuzz-smoke fuzz bench-sheet

$(FUZZ_DIR)/obj/%.o: src/sheet/%.cpp $(SHEET_HEADERS)
	@mkdir -p $(dir $@)
	@$(FUZZ_CXX) $(FUZZ_LIBRARY_FLAGS) -c $< -o $@

.SECONDARY: $(FUZZ_OBJECTS)

$(FUZZ_DIR)/%: fuzz/%.cpp $(FUZZ_OBJECTS) $(SHEET_HEADERS)
	@$(FUZZ_CXX) $(FUZZ_CXXFLAGS) $< $(FUZZ_OBJECTS) $(FUZZ_LIBS) -o $@

fuzz-build:
	@$(MAKE) --no-print-directory -j $(JOBS) fuzz-binaries

fuzz-binaries: $(addprefix $(FUZZ_DIR)/,$(FUZZERS))
	@:

$(FUZZ_OBJECTS): | setup

# Each fuzzer starts from fresh seeds in a scratch corpus; a finding fails the
# run and leaves its input (crash-*, leak-*, timeout-*) in $(FUZZ_DIR).
define run_fuzzers
	@rm -rf $(FUZZ_DIR)/seeds $(FUZZ_DIR)/corpus && /usr/bin/python3 fuzz/make_seeds.py $(FUZZ_DIR)/seeds \
	  && /usr/bin/python3 fuzz/make_command_seeds.py $(FUZZ_DIR)/seeds
	@for f in $(FUZZERS); do \
	  kind=$${f%_fuzzer}; mkdir -p $(FUZZ_DIR)/corpus/$$kind; \
	  echo "fuzz: $$f for $(1) s"; \
	  ( cd $(FUZZ_DIR) && ./$$f -max_total_time=$(1) -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
	      $$( [ $$kind = workbook ] && echo -dict=$(CURDIR)/fuzz/workbook.dict ) -print_final_stats=1 \
	      corpus/$$kind seeds/$$kind > $$f.log 2>&1 ) \
	    || { tail -n 60 $(FUZZ_DIR)/$$f.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" $(FUZZ_DIR)/$$f.log | tr '\n' ' '; echo; \
	done
endef

fuzz-smoke: fuzz-build
	$(call run_fuzzers,$(FUZZ_SECONDS))

fuzz: fuzz-build
	$(call run_fuzzers,$(FUZZ_SECONDS))

bench-sheet: build
	@node bench/sheet/run.mjs $(BUILD_DIR)/bench/sheet/sheet_bench

EXTRA_TESTS += fuzz-smoke
