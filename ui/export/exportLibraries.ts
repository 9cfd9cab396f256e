// The libraries only the build PDF needs. The page does not carry them: the
// host serves this module beside the page, and the first export fetches it.
export { jsPDF } from 'jspdf';
export { autoTable } from 'jspdf-autotable';
export { toCanvas } from 'html-to-image';
// The compressor the writer itself uses (no second copy in the module).
export { zlibSync } from 'fflate';
