import { describe, expect, it } from 'vitest';
import { captionText, projectName } from './caption';

describe('caption', () => {
  it.each<[string | null, string]>([
    [null, 'Untitled Project'],
    ['', 'Untitled Project'],
    ['/home/u/Documents/harness.qnl', 'harness.qnl'],
    ['C:\\Users\\u\\Documents\\harness.qnl', 'harness.qnl'],
    ['C:\\mixed/dir\\my.harness.v2.qnl', 'my.harness.v2.qnl'],
    ['plain.qnl', 'plain.qnl'],
  ])('names %j as %j', (path, name) => {
    expect(projectName(path)).toBe(name);
  });

  it('adds the save time only when there is one', () => {
    expect(captionText('/a/b.qnl', null)).toBe('b.qnl ');
    expect(captionText('/a/b.qnl', '09:05')).toBe('b.qnl  - Last Saved: 09:05');
    expect(captionText(null, '09:05 AM')).toBe('Untitled Project  - Last Saved: 09:05 AM');
  });
});
