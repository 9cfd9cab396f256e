# Updater targets: the test build that talks to the tests' local HTTPS servers,
# the Debian package, the real-window update suite and the update benchmark.
.PHONY: build-testnet package test-updater-e2e test-package bench-update

# The test build: its own folder, a self-signed certificate for 127.0.0.1 that
# it trusts, and a minisign key of its own for update packages. Other suites
# that need the local servers add their settings with `TESTNET_CMAKE_FLAGS += ...`.
TESTNET_DIR ?= build-testnet
TESTNET_ABS = $(abspath $(TESTNET_DIR))
TESTNET_CERT = $(TESTNET_ABS)/testnet-cert.pem
TESTNET_CERT_KEY = $(TESTNET_ABS)/testnet-cert.key
TESTNET_SIGNING = $(TESTNET_ABS)/update-signing
TESTNET_CMAKE_FLAGS += -DQUARNEL_TEST_TRUSTED_CERT=$(TESTNET_CERT) \
  -DQUARNEL_UPDATE_ENDPOINT=https://127.0.0.1:18443/update.json \
  -DQUARNEL_UPDATE_PUBKEY=$$(base64 -w0 $(TESTNET_SIGNING).pub)

$(TESTNET_CERT):
	@mkdir -p $(TESTNET_ABS)
	@openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
	  -keyout $(TESTNET_CERT_KEY) -out $@ -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null

$(TESTNET_SIGNING).pub:
	@mkdir -p $(TESTNET_ABS)
	@minisign -G -f -W -p $@ -s $(TESTNET_SIGNING).key >/dev/null

build-testnet: setup $(TESTNET_CERT) $(TESTNET_SIGNING).pub
	@cmake -S . -B $(TESTNET_DIR) -G Ninja $(CMAKE_FLAGS) $(TESTNET_CMAKE_FLAGS) >/dev/null
	@cmake --build $(TESTNET_DIR) -j $(JOBS) --target quarnel

test-updater-e2e: build-testnet
	@QUARNEL_TESTNET_DIR=$(TESTNET_ABS) timeout --kill-after=30 1800 \
	  node --test --test-reporter=spec --test-timeout=1800000 tests/e2e-testnet/updater.test.mjs

EXTRA_TESTS += test-updater-e2e

# The Debian package: a build of its own whose executable carries the package
# kind "deb", so its updates look for "linux-x86_64-deb" first.
PACKAGE_DIR ?= build-package
package: setup
	@cmake -S . -B $(PACKAGE_DIR) -G Ninja $(CMAKE_FLAGS) -DQUARNEL_PACKAGE_KIND=deb >/dev/null
	@cmake --build $(PACKAGE_DIR) -j $(JOBS) --target quarnel
	@bash scripts/package-deb $(PACKAGE_DIR)/quarnel $(PACKAGE_DIR)

test-package: package
	@QUARNEL_PACKAGE_DIR=$(abspath $(PACKAGE_DIR)) timeout --kill-after=30 1800 \
	  node --test --test-reporter=spec --test-timeout=1800000 tests/package/package.test.mjs

EXTRA_TESTS += test-package

bench-update: build
	@node bench/update/run.mjs $(BUILD_DIR)
