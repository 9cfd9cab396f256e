// Stands in for jsPDF's optional helpers (HTML rendering, SVG, sanitising), which
// the exports never call: inlined into the single-file page they tripled its size
// and its start-up.
export default undefined;
