// Rules the page build applies to each page. The host replaces every occurrence
// of STYLE_NONCE_PLACEHOLDER with a fresh nonce per answer and sends the hash of
// the one inline script in its content-security header, so the page must be
// final when the build is done.

export const STYLE_NONCE_PLACEHOLDER = '__QUARNEL_STYLE_NONCE__';

export type PageName = 'index' | 'viewer';

const SCRIPT_RE = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;
const STYLE_RE = /<style\b([^>]*)>([\s\S]*?)<\/style\s*>/gi;

/** Closing tags escaped inside the script: script in both pages; the viewer
 * also head and body, so its one literal closing body tag is the page's own. */
export function escapedClosingTags(page: PageName): string[] {
  return page === 'viewer' ? ['script', 'body', 'head'] : ['script'];
}

/** Writes "</tag" as "<\/tag" (any letter case): strings, templates, regular
 * expressions and comments all read it the same. */
export function escapeClosingTags(code: string, tags: string[]): string {
  const re = new RegExp(`<\\/(${tags.join('|')})`, 'gi');
  return code.replace(re, '<\\/$1');
}

function withNonce(attributes: string): string {
  const stripped = attributes.replace(/\snonce\s*=\s*("[^"]*"|'[^']*'|[^\s>]+)/gi, '');
  return `${stripped} nonce="${STYLE_NONCE_PLACEHOLDER}"`;
}

function count(text: string, re: RegExp): number {
  return [...text.matchAll(re)].length;
}

/**
 * Finishes one inlined page: checks that it holds exactly one inline module
 * script and at most one style element, and gives the style element (made
 * empty when the page has none) the nonce placeholder. Throws a clear text when
 * the page does not have that shape.
 */
export function finishPage(html: string, page: PageName): string {
  const scripts = [...html.matchAll(SCRIPT_RE)];
  if (scripts.length !== 1) throw new Error(`${page}.html: expected one inline script, found ${scripts.length}`);
  const attributes = scripts[0][1];
  if (!/\btype\s*=\s*["']?module\b/i.test(attributes) || /\bsrc\s*=/i.test(attributes)) {
    throw new Error(`${page}.html: the script must be an inline module script`);
  }
  const styles = count(html, STYLE_RE);
  if (styles > 1) throw new Error(`${page}.html: expected one style element, found ${styles}`);
  if (/<link\b[^>]*rel\s*=\s*["']?stylesheet/i.test(html)) throw new Error(`${page}.html: a stylesheet was not inlined`);
  if (page === 'viewer' && count(html, /<\/body/gi) !== 1) throw new Error('viewer.html: expected one closing body tag');

  if (styles === 1) {
    return html.replace(STYLE_RE, (_m, attrs: string, css: string) => `<style${withNonce(attrs)}>${css}</style>`);
  }
  return html.replace(/<\/head>/i, `<style nonce="${STYLE_NONCE_PLACEHOLDER}"></style></head>`);
}

/** The program's page modules the host serves beside it: the start screen's, which
 * the page's script imports, and the later screens', which that module imports
 * when they are first needed. */
export const START_MODULE = 'page-start.js';
export const LATER_MODULE = 'page-later.js';
export const PAGE_MODULES = [START_MODULE, LATER_MODULE] as const;

const MODULE_SCRIPT_RE = /<script\b([^>]*)\bsrc\s*=\s*["']\.\/([^"']+)["']([^>]*)>\s*<\/script\s*>/gi;

/**
 * The program's page keeps one inline script, the one the host sends the hash
 * of: its script element that loads the start module becomes an inline module
 * script that imports it (the same module, from the page's own origin).
 */
export function inlineStartImport(html: string): string {
  const found = [...html.matchAll(MODULE_SCRIPT_RE)];
  if (found.length !== 1 || found[0][2] !== START_MODULE || !/\btype\s*=\s*["']?module\b/i.test(found[0][1] + found[0][3])) {
    throw new Error(`index.html: expected one module script loading ./${START_MODULE}`);
  }
  return html.replace(MODULE_SCRIPT_RE, `<script type="module">import "./${START_MODULE}";</script>`);
}

const ICON_LINK_RE = /(<link\b[^>]*\brel\s*=\s*["']?icon["']?[^>]*\bhref\s*=\s*)(["'])\.\/favicon\.svg\2/i;

/**
 * The viewer page is written out as a file that opens anywhere: its icon goes
 * inside it as a data address, so opening it fetches nothing beside it.
 */
export function inlineViewerIcon(html: string, svg: string): string {
  if (!ICON_LINK_RE.test(html)) throw new Error('viewer.html: expected the icon link to ./favicon.svg');
  const address = `data:image/svg+xml;base64,${Buffer.from(svg, 'utf8').toString('base64')}`;
  return html.replace(ICON_LINK_RE, (_m, start: string, quote: string) => `${start}${quote}${address}${quote}`);
}
