// Addresses fixed when the page is built (CMake passes its settings to the
// page build): the bug-report site and the error-reporting client's address.

/** Origin of the site that receives bug reports at /api/reports/bug. */
export const BUG_REPORT_ORIGIN: string = import.meta.env.VITE_QUARNEL_BUG_REPORT_ORIGIN ?? '';

/** The error-reporting client's address; empty leaves the client disabled. */
export const ERROR_REPORTING_DSN: string = import.meta.env.VITE_QUARNEL_ERROR_REPORTING_DSN ?? '';
