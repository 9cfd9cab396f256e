#pragma once
// The updater module: check, download, install, download_and_install, and
// releasing an update's handle. The network steps run on worker threads; the
// answers and the download events come back on the main loop.

#include <string>

#include "modules/module_context.h"
#include "updater/installer.h"
#include "updater/update_client.h"

namespace quarnel {

struct UpdaterSetup {
  updater::UpdateSettings settings;
  updater::InstallTarget target;
};

// From the build settings and the running executable; tests change it.
UpdaterSetup& updater_setup(const AppIdentity& app);

void updater_check(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void updater_download(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void updater_install(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void updater_download_and_install(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void resources_close(ModuleContext&, std::string_view, const CommandCall&, const Reply&);

inline constexpr const char kInstallRunningText[] =
    "An update is already being installed; wait for it to finish before starting another";

}  // namespace quarnel
