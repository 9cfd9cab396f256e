// html-to-image copies every computed property of every element into the
// picture's markup. WebKit lists about 400 of them, so a large harness made a
// picture of more than 100 MB that the web view could not load. While a
// capture runs, each element's computed style offers the capture only what
// the picture needs: what differs from the element's parent (inherited
// properties) or from the browser's own default for that element (the rest).
// Styles are worked out once per kind of element (tag, classes, inline style
// without its transform, SVG presentation attributes, place among its siblings
// and the kind of its parent), so 5,000 wires cost a handful of style reads.
// What the browser resolves from an element's own box (its size, offsets and
// margins) is the element's own, never its kind's: a card's name keeps the
// width its own text needs, so the picture breaks its lines as the window does.
// A generated box (::before, ::after: a card's shadow frame) is offered the
// same way against the element it belongs to: the copier would otherwise
// write every one of its some 575 properties into a style sheet of its own for
// each card, about 40 kB a card.
// A long value that many elements share (a card shadow's image, an icon) is
// written once, as a custom property on the root that the elements inherit and
// name: each card's generated box otherwise carried the same 4 kB image, some
// 40 % of a large harness's picture markup.

const SVG_NS = 'http://www.w3.org/2000/svg';

const INHERITED = new Set([
  'border-collapse', 'border-spacing', 'caption-side', 'color', 'direction', 'empty-cells', 'font', 'font-family',
  'font-feature-settings', 'font-kerning', 'font-optical-sizing', 'font-palette', 'font-size', 'font-size-adjust',
  'font-stretch', 'font-style', 'font-synthesis', 'font-synthesis-small-caps', 'font-synthesis-style',
  'font-synthesis-weight', 'font-variant', 'font-variant-alternates', 'font-variant-caps', 'font-variant-east-asian',
  'font-variant-emoji', 'font-variant-ligatures', 'font-variant-numeric', 'font-variant-position',
  'font-variation-settings', 'font-weight', 'font-width', 'hyphens', 'letter-spacing', 'line-break', 'line-height',
  'list-style', 'list-style-image', 'list-style-position', 'list-style-type', 'orphans', 'overflow-wrap', 'quotes',
  'tab-size', 'text-align', 'text-align-last', 'text-indent', 'text-justify', 'text-rendering', 'text-shadow',
  'text-transform', 'text-wrap', 'text-wrap-mode', 'text-wrap-style', 'visibility', 'white-space',
  'white-space-collapse', 'widows', 'word-break', 'word-spacing', 'word-wrap', 'writing-mode', 'text-orientation',
  'text-combine-upright', 'text-underline-position', 'text-emphasis-position', 'text-emphasis-style',
  'image-rendering', 'color-scheme', 'paint-order', 'fill', 'fill-opacity', 'fill-rule', 'stroke',
  'stroke-dasharray', 'stroke-dashoffset', 'stroke-linecap', 'stroke-linejoin', 'stroke-miterlimit',
  'stroke-opacity', 'stroke-width', 'clip-rule', 'color-interpolation', 'color-interpolation-filters',
  'color-rendering', 'marker', 'marker-start', 'marker-mid', 'marker-end', 'shape-rendering', 'text-anchor',
  'dominant-baseline', 'glyph-orientation-horizontal', 'glyph-orientation-vertical', 'ruby-position', 'math-style',
  'math-depth', 'print-color-adjust', 'text-size-adjust', '-webkit-text-fill-color', '-webkit-text-stroke-color',
  '-webkit-text-stroke-width', '-webkit-text-security', '-webkit-font-smoothing', '-webkit-locale',
  '-webkit-hyphenate-character', '-webkit-line-break', '-webkit-nbsp-mode', '-webkit-text-orientation',
  '-webkit-writing-mode', '-webkit-text-size-adjust', '-webkit-text-zoom', '-webkit-print-color-adjust',
  '-webkit-border-horizontal-spacing', '-webkit-border-vertical-spacing', '-webkit-text-decorations-in-effect',
  '-webkit-rtl-ordering', '-webkit-user-modify', '-webkit-box-direction',
]);

/** What a still picture never shows. */
const UNSEEN = new Set([
  'cursor', 'caret-color', 'pointer-events', '-webkit-tap-highlight-color', '-webkit-user-select', 'user-select',
  '-webkit-user-drag', 'touch-action', 'transition', 'transition-property', 'transition-duration',
  'transition-timing-function', 'transition-delay', 'transition-behavior', 'animation', 'will-change',
  'column-rule-color', 'scroll-behavior', 'accent-color', 'interactivity', 'resize',
]);

/** Shorthands and logical names that repeat what the physical longhands say (writing mode is horizontal here). */
const REPEATED = new Set(['inset', 'block-size', 'inline-size', 'min-block-size', 'max-block-size', 'min-inline-size',
  'max-inline-size', 'border', 'border-color', 'border-style', 'border-width', 'margin', 'padding', 'outline']);
const REPEATED_PREFIX = /^(border-block|border-inline|margin-block|margin-inline|padding-block|padding-inline|inset-block|inset-inline|scroll-)/;

/** Geometry that SVG elements carry in their attributes already. */
const SVG_GEOMETRY = new Set(['d', 'x', 'y', 'cx', 'cy', 'r', 'rx', 'ry', 'width', 'height']);
const SVG_GEOMETRY_ATTRIBUTES = new Set([...SVG_GEOMETRY, 'points', 'x1', 'x2', 'y1', 'y2']);
/** Attributes that name or describe an element; the stylesheets never select on them inside the canvas. */
const NAMING_ATTRIBUTE = /^(data-|aria-)|^(id|role|tabindex)$/;

/** Values resolved from the element's own box, read for each element. */
const OWN_BOX = ['width', 'height', 'top', 'right', 'bottom', 'left', 'margin-top', 'margin-right', 'margin-bottom', 'margin-left'];
const OWN_BOX_SET = new Set(OWN_BOX);
/** Resolved from the box too, and seen only through a transform. */
const OWN_ORIGINS = ['transform-origin', 'perspective-origin'];
const OWN_ORIGIN_SET = new Set(OWN_ORIGINS);
/** Offsets, which move only a positioned box. */
const OFFSETS = new Set(['top', 'right', 'bottom', 'left']);
/** What turns, scales or moves a box about its origin besides `transform`. */
const OWN_TRANSFORMS = ['scale', 'rotate', 'translate'];

type StyleMap = Map<string, string>;

/** Values at least this long are written once, on the root. */
export const SHARED_VALUE_LENGTH = 200;
const SHARED_VALUE_PREFIX = '--quarnel-picture-';

const OWN_TRANSFORM = /(^|;)\s*transform\s*:[^;]*/gi;

function hasOwnTransform(element: Element): boolean {
  return (element as HTMLElement).style?.transform !== undefined && (element as HTMLElement).style.transform !== '';
}

function readStyle(style: CSSStyleDeclaration): StyleMap {
  const map: StyleMap = new Map();
  for (let i = 0; i < style.length; i++) {
    const name = style[i];
    if (!name.startsWith('--')) map.set(name, style.getPropertyValue(name));
  }
  return map;
}

/** A border or outline side that draws nothing needs neither its style nor its colour. */
function isInvisibleEdge(name: string, own: StyleMap): boolean {
  if (name === 'text-decoration-color') return own.get('text-decoration-line') === 'none';
  if (name === 'text-emphasis-color') return own.get('text-emphasis-style') === 'none';
  if (name.startsWith('outline-') && name !== 'outline-offset') return own.get('outline-style') === 'none';
  if (!name.startsWith('border') || !(name.endsWith('-color') || name.endsWith('-style'))) return false;
  const widths = ['border-top-width', 'border-right-width', 'border-bottom-width', 'border-left-width'];
  return widths.every((w) => own.get(w) === '0px');
}

export interface CompactStyles {
  /** The text the capture writes into an element's style. */
  styleText(element: Element): string;
  /** Whether an element's text (asked for before) holds its origins: only a box that is transformed shows them. */
  showsOrigins(element: Element): boolean;
  /** The text of an element's generated box (`::before`, `::after`) that has content. */
  pseudoText(element: Element, pseudo: string): string;
  dispose(): void;
}

/** Compact style texts for the elements under (and including) `root`. */
export function createCompactStyles(root: Element, view: Window = window): CompactStyles {
  const getStyle = view.getComputedStyle.bind(view);
  const frame = view.document.createElement('iframe');
  frame.setAttribute('aria-hidden', 'true');
  frame.style.cssText = 'position:fixed;left:-10000px;top:0;width:10px;height:10px;visibility:hidden;border:0';
  view.document.body.appendChild(frame);
  const blank = frame.contentDocument as Document;
  const blankView = frame.contentWindow as Window;

  const defaults = new Map<string, StyleMap>();
  const defaultsOf = (element: Element): StyleMap => {
    const key = `${element.namespaceURI} ${element.localName}`;
    let map = defaults.get(key);
    if (!map) {
      const probe = blank.createElementNS(element.namespaceURI, element.localName);
      let host: Element = blank.body;
      if (element.namespaceURI === SVG_NS && element.localName !== 'svg') {
        host = blank.createElementNS(SVG_NS, 'svg');
        blank.body.appendChild(host);
      }
      host.appendChild(probe);
      map = readStyle(blankView.getComputedStyle(probe));
      defaults.set(key, map);
    }
    return map;
  };

  // A generated box's own defaults: those of one with content and no other rule.
  let generatedDefaults: StyleMap | undefined;
  const pseudoDefaults = (): StyleMap => {
    if (!generatedDefaults) {
      const sheet = blank.createElement('style');
      sheet.textContent = '.generated::before { content: "" }';
      blank.head.appendChild(sheet);
      const probe = blank.createElement('div');
      probe.className = 'generated';
      blank.body.appendChild(probe);
      generatedDefaults = readStyle(blankView.getComputedStyle(probe, '::before'));
    }
    return generatedDefaults;
  };

  const computed = new WeakMap<Element, StyleMap>();
  const styleOf = (element: Element): StyleMap => {
    let map = computed.get(element);
    if (!map) {
      map = readStyle(getStyle(element));
      computed.set(element, map);
    }
    return map;
  };

  const kinds = new Map<string, number>();
  const kindOf = new WeakMap<Element, number>();
  const kind = (element: Element): number => {
    let id = kindOf.get(element);
    if (id !== undefined) return id;
    const parent = element === root ? null : element.parentElement;
    const svg = element.namespaceURI === SVG_NS;
    let key = `${element.namespaceURI} ${element.localName}|${parent ? kind(parent) : -1}|`;
    key += `${element.previousElementSibling ? 1 : 0}${element.nextElementSibling ? 1 : 0}`;
    for (const a of element.attributes) {
      // A card's or the viewport's own transform moves it without changing its style or its children's.
      if (a.name === 'style') key += `|style=${a.value.replace(OWN_TRANSFORM, '')}`;
      else if (a.name === 'class' || (svg && !SVG_GEOMETRY_ATTRIBUTES.has(a.name) && !NAMING_ATTRIBUTE.test(a.name))) key += `|${a.name}=${a.value}`;
    }
    id = kinds.get(key);
    if (id === undefined) {
      id = kinds.size;
      kinds.set(key, id);
    }
    kindOf.set(element, id);
    return id;
  };

  /** Per kind: whether it is positioned (offsets move it), and turned, scaled or moved by its own properties. */
  const placing = new Map<number, { positioned: boolean; transformed: boolean }>();
  const placingOf = (element: Element) => {
    const id = kind(element);
    let place = placing.get(id);
    if (!place) {
      const own = styleOf(element);
      place = { positioned: own.get('position') !== 'static', transformed: OWN_TRANSFORMS.some((name) => (own.get(name) ?? 'none') !== 'none') };
      placing.set(id, place);
    }
    return place;
  };
  const withOrigins = new WeakSet<Element>();

  /** The values resolved from the box, read from its live style. */
  const ownBoxText = (live: CSSStyleDeclaration, skip: (name: string) => boolean, transformed: boolean): { text: string; origins: boolean } => {
    let text = '';
    for (const name of OWN_BOX) {
      if (skip(name)) continue;
      const value = live.getPropertyValue(name);
      if (value !== 'auto' && value !== '' && !(value === '0px' && name.startsWith('margin'))) text += ` ${name}: ${value};`;
    }
    const transform = live.getPropertyValue('transform');
    const origins = transformed || (transform !== 'none' && transform !== '');
    if (origins) {
      for (const name of OWN_ORIGINS) text += ` ${name}: ${live.getPropertyValue(name)};`;
    }
    return { text, origins };
  };

  // The copier styles the root after everything under it: its text declares every value shared by then.
  const sharedNames = new Map<string, string>();
  let rootWritten = false;
  const shared = (value: string): string => {
    if (value.length < SHARED_VALUE_LENGTH || rootWritten) return value;
    let name = sharedNames.get(value);
    if (!name) {
      name = `${SHARED_VALUE_PREFIX}${sharedNames.size}`;
      sharedNames.set(value, name);
    }
    return `var(${name})`;
  };
  const sharedDeclarations = (): string => {
    rootWritten = true;
    let text = '';
    for (const [value, name] of sharedNames) text += ` ${name}: ${value};`;
    return text;
  };

  const texts = new Map<number, string>();
  const styleText = (element: Element): string => {
    const live = getStyle(element);
    const svg = element.namespaceURI === SVG_NS;
    const place = placingOf(element);
    // A box in the flow reads no offsets: they are "auto" and move nothing.
    const skip = (name: string) => (!place.positioned && OFFSETS.has(name)) || (svg && SVG_GEOMETRY.has(name) && element.hasAttribute(name));
    const box = ownBoxText(live, skip, place.transformed);
    if (box.origins) withOrigins.add(element);
    let text = kindText(element) + box.text;
    if (hasOwnTransform(element)) text += ` transform: ${live.getPropertyValue('transform')};`;
    return element === root ? text + sharedDeclarations() : text;
  };

  /** What a still picture of a style needs, against its inherited and its default values. */
  const differences = (own: StyleMap, inherited: StyleMap | null, base: StyleMap, skip: (name: string) => boolean): string => {
    const out: string[] = [];
    for (const [name, value] of own) {
      if (UNSEEN.has(name) || REPEATED.has(name) || REPEATED_PREFIX.test(name)) continue;
      if (OWN_BOX_SET.has(name) || OWN_ORIGIN_SET.has(name)) continue;
      if (isInvisibleEdge(name, own) || skip(name)) continue;
      const reference = INHERITED.has(name) && inherited ? inherited.get(name) : base.get(name);
      if (value !== reference) out.push(`${name}: ${shared(value)};`);
    }
    return out.join(' ');
  };

  const pseudoTexts = new Map<string, string>();
  const pseudoText = (element: Element, pseudo: string): string => {
    const live = getStyle(element, pseudo);
    const key = `${kind(element)}${pseudo}`;
    let text = pseudoTexts.get(key);
    if (text === undefined) {
      // The copier writes the content itself.
      text = differences(readStyle(live), styleOf(element), pseudoDefaults(), (name) => name === 'content');
      pseudoTexts.set(key, text);
    }
    return text + ownBoxText(live, () => false, false).text;
  };
  const kindText = (element: Element): string => {
    const id = kind(element);
    let text = texts.get(id);
    if (text !== undefined) return text;
    const ownTransform = hasOwnTransform(element);
    const parent = element === root || !element.parentElement ? null : styleOf(element.parentElement);
    const svg = element.namespaceURI === SVG_NS;
    text = differences(styleOf(element), parent, defaultsOf(element), (name) =>
      (ownTransform && name === 'transform') || (svg && SVG_GEOMETRY.has(name) && element.hasAttribute(name)));
    texts.set(id, text);
    return text;
  };

  return { styleText, showsOrigins: (element) => withOrigins.has(element), pseudoText, dispose: () => frame.remove() };
}

/**
 * Runs a capture with the window's computed styles answering `cssText` with
 * the compact text for the elements under `root`; everything else about them
 * is the browser's own. The window's function is put back afterwards.
 */
export async function withCompactStyles<T>(root: Element, capture: () => Promise<T>, view: Window = window): Promise<T> {
  const compact = createCompactStyles(root, view);
  const original = view.getComputedStyle;
  view.getComputedStyle = function compactComputedStyle(element: Element, pseudo?: string | null) {
    const style = original.call(view, element, pseudo);
    if (!root.contains(element)) return style;
    // Worked out when asked: the copier reads a generated box's text only when it has content.
    let text: string | undefined;
    const cssText = () => (text ??= pseudo ? compact.pseudoText(element, pseudo) : compact.styleText(element));
    return new Proxy(style, {
      get(target, property) {
        if (property === 'cssText') return cssText();
        if (property === 'transformOrigin' && !pseudo) {
          // The copier sets every copy's origin after its text: only a transformed box's text has (and needs) one.
          cssText();
          if (!compact.showsOrigins(element)) return '';
        }
        const value: unknown = Reflect.get(target, property, target);
        return typeof value === 'function' ? (value as (...a: unknown[]) => unknown).bind(target) : value;
      },
    });
  };
  try {
    return await capture();
  } finally {
    view.getComputedStyle = original;
    compact.dispose();
  }
}
