/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_QUARNEL_BUG_REPORT_ORIGIN?: string;
  readonly VITE_QUARNEL_ERROR_REPORTING_DSN?: string;
  readonly VITE_QUARNEL_TEST_DOORS?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
