import { describe, expect, it } from 'vitest';
import {
  STYLE_NONCE_PLACEHOLDER, escapeClosingTags, escapedClosingTags, finishPage, inlineStartImport, inlineViewerIcon,
} from './page-rules';

const page = (head: string, body = '') =>
  `<!doctype html><html><head>${head}</head><body><div id="root"></div>${body}</body></html>`;

describe('escapeClosingTags', () => {
  it.each([
    ['index', 'a="</script>";b="</body>";c="</head>"', 'a="<\\/script>";b="</body>";c="</head>"'],
    ['viewer', 'a="</script>";b="</body>";c="</HEAD >"', 'a="<\\/script>";b="<\\/body>";c="<\\/HEAD >"'],
    ['viewer', 'x.lastIndexOf("</Body>")', 'x.lastIndexOf("<\\/Body>")'],
    ['viewer', 'keep "</div>" and "<body>"', 'keep "</div>" and "<body>"'],
  ] as const)('%s page: %s', (name, code, expected) => {
    expect(escapeClosingTags(code, escapedClosingTags(name))).toBe(expected);
  });

  it('leaves the meaning of the script unchanged', () => {
    const code = 'return ["</script>", "</body>", /<\\/head>/.source, `</BODY>`]';
    const escaped = escapeClosingTags(code, escapedClosingTags('viewer'));
    expect(new Function(escaped)()).toEqual(new Function(code)());
  });
});

describe('finishPage', () => {
  it('gives the one style element the placeholder, replacing any nonce it had', () => {
    const html = finishPage(page('<script type="module">1</script><style nonce="x">a{}</style>'), 'index');
    expect(html).toContain(`<style nonce="${STYLE_NONCE_PLACEHOLDER}">a{}</style>`);
    expect(html.split(STYLE_NONCE_PLACEHOLDER)).toHaveLength(2);
  });

  it('adds an empty style element when the page has none', () => {
    const html = finishPage(page('<script type="module">1</script>'), 'viewer');
    expect(html).toContain(`<style nonce="${STYLE_NONCE_PLACEHOLDER}"></style></head>`);
  });

  it.each([
    ['no script', page('<style>a{}</style>'), /expected one inline script, found 0/],
    ['two scripts', page('<script type="module">1</script>', '<script type="module">2</script>'), /found 2/],
    ['a classic script', page('<script>1</script>'), /inline module script/],
    ['an external script', page('<script type="module" src="./a.js"></script>'), /inline module script/],
    ['two styles', page('<script type="module">1</script><style></style><style></style>'), /found 2/],
    ['a stylesheet link', page('<script type="module">1</script><link rel="stylesheet" href="a.css">'), /not inlined/],
  ])('refuses a page with %s', (_name, html, message) => {
    expect(() => finishPage(html, 'index')).toThrow(message);
  });

  it('refuses a viewer with a second closing body tag', () => {
    expect(() => finishPage(page('<script type="module">1</script>', '</body>'), 'viewer')).toThrow(
      /one closing body tag/,
    );
  });
});

describe('inlineViewerIcon', () => {
  it('puts the icon inside the page as a data address', () => {
    const html = inlineViewerIcon('<head><link rel="icon" type="image/svg+xml" href="./favicon.svg" vite-ignore /></head>', '<svg>Ω</svg>');
    expect(html).toBe(`<head><link rel="icon" type="image/svg+xml" href="data:image/svg+xml;base64,${Buffer.from('<svg>Ω</svg>').toString('base64')}" vite-ignore /></head>`);
  });

  it('refuses a page without the icon link', () => {
    expect(() => inlineViewerIcon('<head></head>', '<svg/>')).toThrow(/icon link/);
  });
});

describe('inlineStartImport', () => {
  it('makes the start module\'s script element the one inline script, which the page then passes', () => {
    const built = page('<script type="module" crossorigin src="./page-start.js"></script><style>a{}</style>');
    const html = inlineStartImport(built);
    expect(html).toContain('<script type="module">import "./page-start.js";</script><style>a{}</style>');
    expect(() => finishPage(html, 'index')).not.toThrow();
  });

  it.each([
    ['no module script', page('<style>a{}</style>')],
    ['another module', page('<script type="module" crossorigin src="./page-later.js"></script>')],
    ['a classic script', page('<script src="./page-start.js"></script>')],
    [
      'a second script element',
      page('<script type="module" src="./page-start.js"></script>', '<script type="module" src="./page-start.js"></script>'),
    ],
  ])('refuses a page with %s', (_name, html) => {
    expect(() => inlineStartImport(html)).toThrow(/expected one module script loading .\/page-start.js/);
  });
});
