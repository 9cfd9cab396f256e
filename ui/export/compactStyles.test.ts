// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { SHARED_VALUE_LENGTH, createCompactStyles, withCompactStyles } from './compactStyles';

afterEach(() => {
  document.body.innerHTML = '';
});

function tree() {
  document.body.innerHTML = `
    <div id="root" style="color: rgb(255, 0, 0); position: absolute; cursor: pointer">
      <span id="same" style="color: rgb(255, 0, 0); position: absolute"></span>
      <span id="other" style="color: rgb(0, 0, 255)"></span>
      <span id="moved" style="transform: translate(5px, 6px)"></span>
    </div>
    <p id="outside" style="color: rgb(0, 128, 0)"></p>`;
  return document.getElementById('root') as HTMLElement;
}

const byId = (id: string) => document.getElementById(id) as HTMLElement;

describe('createCompactStyles', () => {
  it('keeps what differs from the parent (inherited) or the default (the rest), never what a picture cannot show', () => {
    const root = tree();
    const styles = createCompactStyles(root);
    expect(styles.styleText(root)).toContain('color: rgb(255, 0, 0);');
    expect(styles.styleText(root)).toContain('position: absolute;');
    expect(styles.styleText(root)).not.toMatch(/(^|; )cursor:/);
    // Same colour as its parent: inherited, left out; its own position is not inherited: kept.
    expect(styles.styleText(byId('same'))).not.toMatch(/(^|; )color:/);
    expect(styles.styleText(byId('same'))).toContain('position: absolute;');
    expect(styles.styleText(byId('other'))).toContain('color: rgb(0, 0, 255);');
    expect(styles.styleText(byId('moved'))).toMatch(/transform: translate\(5px, 6px\);$/);
    styles.dispose();
    expect(document.querySelector('iframe')).toBeNull();
  });
});

describe('createCompactStyles: what each element resolves from its own box', () => {
  it('gives two elements of one kind each its own size and offsets, and an origin only where a transform shows it', () => {
    // Four cards alike but for what the page lays out (here: a sheet's rules by place); the middle two are of one kind.
    document.body.innerHTML = `
      <style>
        .card:nth-child(2) .name { width: 61px; top: 4px; margin-left: 3px }
        .card:nth-child(3) .name { width: 23px; top: 9px; margin-left: 3px }
        .card:nth-child(4) .name { transform: scale(2); transform-origin: 1px 2px }
      </style>
      <div id="root">
        <div class="card"><div class="name">C1</div></div>
        <div class="card"><div class="name">J1-A</div></div>
        <div class="card"><div class="name">C4</div></div>
        <div class="card"><div class="name">C5</div></div>
      </div>`;
    const root = document.getElementById('root') as HTMLElement;
    const styles = createCompactStyles(root);
    const [, long, short, turned] = [...root.querySelectorAll('.name')].map((e) => styles.styleText(e));
    expect(long).toContain('width: 61px;');
    expect(short).toContain('width: 23px;');
    expect(short).not.toContain('61px');
    expect(long).toContain('top: 4px;');
    expect(short).toContain('top: 9px;');
    expect(long).toContain('margin-left: 3px;');
    expect(long).not.toMatch(/margin-right|transform-origin|(^|; )left:/);
    expect(turned).toContain('transform-origin: 1px 2px;');
    styles.dispose();
  });
});

describe('createCompactStyles: long values shared', () => {
  it('writes a long value once, on the root, which the copier styles last; the elements name it', () => {
    const image = `url("data:image/png;base64,${'A'.repeat(SHARED_VALUE_LENGTH)}")`;
    document.body.innerHTML = `
      <div id="root">
        <span id="a" style="background-image: ${image.replace(/"/g, "'")}"></span>
        <b id="b" style="background-image: ${image.replace(/"/g, "'")}"></b>
        <i id="short" style="background-image: url('data:,x')"></i>
      </div>
      <em id="late" style="background-image: ${image.replace(/"/g, "'")}"></em>`;
    const styles = createCompactStyles(document.getElementById('root') as HTMLElement);
    const [a, b, short] = ['a', 'b', 'short'].map((id) => styles.styleText(byId(id)));
    expect(a).toContain('background-image: var(--quarnel-picture-0);');
    expect(b).toContain('background-image: var(--quarnel-picture-0);');
    expect(a).not.toContain('AAAA');
    expect(short).toMatch(/background-image: url\(["']?data:,x["']?\);/);
    const root = styles.styleText(byId('root'));
    expect(root).toMatch(/--quarnel-picture-0: url\(["']?data:image\/png;base64,A{200,}["']?\);$/);
    expect(root.match(/--quarnel-picture-/g)).toHaveLength(1);
    // Once the root's text is out, nothing can name a value it does not declare.
    expect(styles.styleText(byId('late'))).toContain('AAAA');
    styles.dispose();
  });
});

describe('withCompactStyles', () => {
  it('answers cssText compactly inside the root only, and puts the browser function back', async () => {
    const root = tree();
    const original = window.getComputedStyle;
    const seen = await withCompactStyles(root, async () => ({
      inside: getComputedStyle(byId('other')).cssText,
      value: getComputedStyle(byId('other')).getPropertyValue('color'),
      outside: getComputedStyle(byId('outside')).cssText,
    }));
    expect(seen.inside).toContain('color: rgb(0, 0, 255);');
    expect(seen.value).toBe('rgb(0, 0, 255)');
    expect(seen.outside).toBe(original.call(window, byId('outside')).cssText);
    expect(window.getComputedStyle).toBe(original);
  });

  it("gives a copy's origin only where a transform shows it, as its text has it", async () => {
    document.body.innerHTML = `
      <div id="root">
        <span id="plain" style="transform-origin: 3px 4px"></span>
        <span id="turned" style="transform: scale(2); transform-origin: 1px 2px"></span>
      </div>`;
    const seen = await withCompactStyles(byId('root'), async () =>
      ['plain', 'turned'].map((id) => {
        const style = getComputedStyle(byId(id));
        return { text: style.cssText, origin: style.transformOrigin };
      }),
    );
    expect(seen[0].origin).toBe('');
    expect(seen[0].text).not.toContain('origin');
    expect(seen[1].origin).toBe('1px 2px');
    expect(seen[1].text).toContain('transform-origin: 1px 2px;');
  });

  it('puts it back when the capture fails too', async () => {
    const root = tree();
    const original = window.getComputedStyle;
    await expect(withCompactStyles(root, async () => Promise.reject(new Error('capture broke')))).rejects.toThrow('capture broke');
    expect(window.getComputedStyle).toBe(original);
    expect(document.querySelector('iframe')).toBeNull();
  });
});
