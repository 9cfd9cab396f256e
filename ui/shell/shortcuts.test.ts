import { describe, expect, it } from 'vitest';
import { shortcutFor, type ShortcutAction } from './shortcuts';

const key = (k: string, mods: { ctrl?: boolean; meta?: boolean } = {}) => ({ key: k, ctrlKey: !!mods.ctrl, metaKey: !!mods.meta });

describe('shortcutFor', () => {
  it.each<[string, ReturnType<typeof key>, ShortcutAction | null]>([
    ['Ctrl+S', key('s', { ctrl: true }), 'save'],
    ['Ctrl+O', key('o', { ctrl: true }), 'open'],
    ['Ctrl+N', key('n', { ctrl: true }), 'new'],
    ['Ctrl+F', key('f', { ctrl: true }), 'find'],
    ['Meta+S', key('s', { meta: true }), 'save'],
    ['Ctrl+Shift+S (capital)', key('S', { ctrl: true }), 'save'],
    ['Caps Lock Ctrl+F', key('F', { ctrl: true }), 'find'],
    ['Escape', key('Escape'), 'esc'],
    ['Ctrl+Escape', key('Escape', { ctrl: true }), null],
    ['Ctrl+Z belongs to the canvas', key('z', { ctrl: true }), null],
    ['Ctrl+Y belongs to the canvas', key('y', { ctrl: true }), null],
    ['plain s', key('s'), null],
    ['plain f', key('f'), null],
    ['Ctrl with a key named like an object member', key('constructor', { ctrl: true }), null],
  ])('%s', (_, event, action) => {
    expect(shortcutFor(event)).toBe(action);
  });
});
