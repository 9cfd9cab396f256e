/* Peak resident memory of this process (VmHWM), in KiB; -1 when unknown. */
#pragma once

#include <stdio.h>
#include <string.h>

static inline long peak_memory_kb(void) {
  FILE *status = fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, status))
    if (strncmp(line, "VmHWM:", 6) == 0) sscanf(line + 6, "%ld", &kb);
  fclose(status);
  return kb;
}
