# Command bridge: the libFuzzer harness of the command path (call text,
# decoding, grants, module arguments), built like the reader's fuzzers in
# mk/sheet.mk and run by the same `make fuzz-smoke` / `make fuzz`.

# Read before mk/sheet.mk, which holds the fuzz toolchain: what this file
# needs from there while it is read is named here or expanded late.
FUZZ_DIR ?= $(BUILD_DIR)/fuzz
FUZZERS += command_fuzzer
BRIDGE_FUZZ_SOURCES := $(addprefix src/calls/,command_call.cpp call_args.cpp) \
  $(addprefix src/bridge/,call_message.cpp dispatch.cpp invoke_key.cpp command_router.cpp) \
  $(wildcard src/commands/*.cpp) $(filter-out src/modules/updater_module.cpp,$(wildcard src/modules/*.cpp)) \
  $(addprefix src/platform/,machine_id.cpp file_filters.cpp atomic_write.cpp) \
  src/common/random.cpp $(addprefix src/assets/,utf8_text.cpp json_whitespace.cpp json_indent.cpp)
BRIDGE_FUZZ_OBJECTS := $(patsubst src/%.cpp,$(FUZZ_DIR)/bridge-obj/%.o,$(BRIDGE_FUZZ_SOURCES)) \
  $(FUZZ_DIR)/bridge-obj/permission_grants_data.o $(FUZZ_DIR)/bridge-obj/no_default_program.o \
  $(FUZZ_DIR)/bridge-obj/no_updater.o
BRIDGE_FUZZ_HEADERS := $(wildcard src/calls/*.h src/bridge/*.h src/commands/*.h src/modules/*.h src/platform/*.h src/common/*.h src/updater/*.h)
BRIDGE_FUZZ_LIBS = $(shell pkg-config --libs libsodium gio-2.0)
BRIDGE_FUZZ_CFLAGS = -Iconfig $(shell pkg-config --cflags libsodium gio-2.0)
# The grants table is embedded into a source file when the build is configured.
GRANTS_DATA := $(BUILD_DIR)/src/bridge/generated/permission_grants_data.cpp

$(FUZZ_DIR)/bridge-obj/%.o: src/%.cpp $(BRIDGE_FUZZ_HEADERS) | setup
	@mkdir -p $(dir $@)
	@$(FUZZ_CXX) $(FUZZ_LIBRARY_FLAGS) $(BRIDGE_FUZZ_CFLAGS) -c $< -o $@

$(FUZZ_DIR)/bridge-obj/permission_grants_data.o: | configure
	@mkdir -p $(dir $@)
	@$(FUZZ_CXX) $(FUZZ_LIBRARY_FLAGS) -c $(GRANTS_DATA) -o $@

$(FUZZ_DIR)/bridge-obj/no_%.o: fuzz/no_%.cpp $(BRIDGE_FUZZ_HEADERS) | setup
	@mkdir -p $(dir $@)
	@$(FUZZ_CXX) $(FUZZ_LIBRARY_FLAGS) $(BRIDGE_FUZZ_CFLAGS) -c $< -o $@

.SECONDARY: $(BRIDGE_FUZZ_OBJECTS)

.SECONDEXPANSION:
$(FUZZ_DIR)/command_fuzzer: fuzz/command_fuzzer.cpp $(BRIDGE_FUZZ_OBJECTS) $$(FUZZ_OBJECTS) $(BRIDGE_FUZZ_HEADERS)
	@$(FUZZ_CXX) $(FUZZ_CXXFLAGS) $(BRIDGE_FUZZ_CFLAGS) $< $(BRIDGE_FUZZ_OBJECTS) $(FUZZ_OBJECTS) \
	  $(FUZZ_LIBS) $(BRIDGE_FUZZ_LIBS) -o $@

# The largest reply the web view delivers (kept out of `make test`: it needs
# several GB of memory and minutes). The reader's reply limit stays below it.
REPLY_SIZES ?= 256,512,768,1020
.PHONY: bench-reply-limit
bench-reply-limit: build
	@mkdir -p $(BUILD_DIR)/xdg-cache
	@for mode in ascii wide; do \
	  XDG_CACHE_HOME=$(CURDIR)/$(BUILD_DIR)/xdg-cache GSETTINGS_BACKEND=memory \
	    xvfb-run -a -s "-screen 0 1280x800x24" $(BUILD_DIR)/bench/bridge/reply_probe $(REPLY_SIZES) $$mode \
	    | grep '^mb '; \
	done
	@sed -n 's/.*kMaxReplyBytes = std::size_t{\([0-9]*\)} << 20;.*/mb reply_limit \1/p' src/sheet/shared/reply.h

# The host's peak memory while it answers one large reply, against the
# copying answer it replaced, measured in the same run.
REPLY_MEMORY_MIB ?= 256
.PHONY: bench-reply-memory
bench-reply-memory: build
	@mkdir -p $(BUILD_DIR)/xdg-cache
	@for mode in copying bridge; do \
	  XDG_CACHE_HOME=$(CURDIR)/$(BUILD_DIR)/xdg-cache GSETTINGS_BACKEND=memory \
	    xvfb-run -a -s "-screen 0 1280x800x24" $(BUILD_DIR)/bench/bridge/reply_memory $(REPLY_MEMORY_MIB) $$mode \
	    | grep '^mb '; \
	done | awk '{ print } { peak[NR] = $$3 } \
	  END { printf "ratio host_reply_peak_bridge_vs_reply %.2f\n", peak[2] / $(REPLY_MEMORY_MIB); \
	        printf "ratio host_reply_peak_copying_vs_reply %.2f\n", peak[1] / $(REPLY_MEMORY_MIB) }'
