import { describe, expect, it } from 'vitest';
import { FAKE_DOCUMENTS, FAKE_HOME, FAKE_LOCAL_DATA, createFakePlatform } from './fake';

const settle = (promise: Promise<unknown>) =>
  promise.then(
    (value) => ({ ok: true, value }),
    (error: unknown) => ({ ok: false, error }),
  );

describe('fake platform: grants and own commands', () => {
  it('refuses module commands without a grant and answers unknown ones as not found', async () => {
    const fake = createFakePlatform();
    for (const cmd of ['plugin:dialog|confirm', 'plugin:window|set_title', 'plugin:shell|execute']) {
      await expect(fake.invoke(cmd, {})).rejects.toBe(`Command ${cmd} not allowed by ACL`);
    }
    for (const cmd of ['plugin:fs|remove', 'Parse_spreadsheet', 'parse_spreadsheet ', 'toString']) {
      await expect(fake.invoke(cmd, {})).rejects.toBe(`Command ${cmd} not found`);
    }
  });

  it('decodes `path` of the own commands with the host texts', async () => {
    const fake = createFakePlatform();
    const cases: Array<[string, unknown, string]> = [
      ['parse_spreadsheet', {}, 'command parse_spreadsheet missing required key path'],
      ['open_file_system', { path: 5 }, 'invalid type: integer `5`, expected a string'],
      ['open_file_system', { path: 1.5 }, 'invalid type: floating point `1.5`, expected a string'],
      ['open_file_system', { path: null }, 'invalid type: null, expected a string'],
      ['open_file_system', { path: false }, 'invalid type: boolean `false`, expected a string'],
      ['open_file_system', { path: [] }, 'invalid type: sequence, expected a string'],
      ['open_file_system', { path: {} }, 'invalid type: map, expected a string'],
      [
        'open_file_system',
        new Uint8Array([1]),
        'command open_file_system expected a value for key path but the IPC call used a bytes payload',
      ],
    ];
    for (const [cmd, args, detail] of cases) {
      await expect(fake.invoke(cmd, args as Record<string, unknown>)).rejects.toBe(
        `invalid args \`path\` for command \`${cmd}\`: ${detail}`,
      );
    }
    await expect(fake.invoke('get_machine_fingerprint_cmd', { path: 5 })).resolves.toMatch(/^[0-9a-f]{64}$/);
  });

  it('answers parse_spreadsheet from the rows or error set for a path', async () => {
    const fake = createFakePlatform();
    fake.sheets.set('/data/a.csv', [{ ID: 'W1' }]);
    fake.sheets.set('/data/b.xls', 'Unsupported file extension: xls');
    await expect(fake.invoke('parse_spreadsheet', { path: '/data/a.csv' })).resolves.toEqual([{ ID: 'W1' }]);
    await expect(fake.invoke('parse_spreadsheet', { path: '/data/b.xls' })).rejects.toBe(
      'Unsupported file extension: xls',
    );
    await expect(fake.invoke('open_file_system', { path: '/data/missing.pdf' })).rejects.toBe(
      'No such file or directory (os error 2)',
    );
  });
});

describe('fake platform: file-system scope', () => {
  it('allows Documents, the local-data folder and everything below them', async () => {
    const fake = createFakePlatform();
    const project = `${FAKE_DOCUMENTS}/Quarnel_Example_Project`;
    await fake.fs.mkdir(`${project}/Input`, { recursive: true });
    await fake.fs.writeTextFile(`${project}/Input/Example_Harness.csv`, '\uFEFFID\n1\n');
    await expect(fake.fs.readTextFile(`${project}/Input/Example_Harness.csv`)).resolves.toBe('ID\n1\n');
    await expect(fake.fs.exists(FAKE_DOCUMENTS)).resolves.toBe(true);
    await fake.fs.mkdir(FAKE_LOCAL_DATA, { recursive: true });
    await fake.fs.writeFile(`${FAKE_LOCAL_DATA}/a.bin`, new Uint8Array([0, 255]));
    expect(fake.files.get(`${FAKE_LOCAL_DATA}/a.bin`)).toEqual(new Uint8Array([0, 255]));
  });

  it('refuses other paths with the resolved path in the text, ".." included', async () => {
    const fake = createFakePlatform({ files: { '/data/netlist.csv': 'x' } });
    await expect(fake.fs.readTextFile('/data/netlist.csv')).rejects.toBe('forbidden path: /data/netlist.csv');
    await expect(fake.fs.writeTextFile(`${FAKE_DOCUMENTS}/../.bashrc`, 'x')).rejects.toBe(
      'forbidden path: /home/user/.bashrc',
    );
    await expect(fake.fs.exists('/home/user/DocumentsOld/a')).rejects.toBe('forbidden path: /home/user/DocumentsOld/a');
  });

  it('opens a picked file, its folder to exists only, and never its sibling', async () => {
    const fake = createFakePlatform({ files: { '/data/netlist.csv': 'ID\n', '/data/other.csv': 'secret' } });
    fake.dialogAnswers.open.push('/data/netlist.csv');
    await expect(
      fake.dialog.open({
        filters: [{ name: 'Spreadsheet', extensions: ['csv', 'xlsx'] }],
        defaultPath: FAKE_DOCUMENTS,
      }),
    ).resolves.toBe('/data/netlist.csv');
    expect(fake.dialogRequests[0]).toMatchObject({ kind: 'open', defaultPath: FAKE_DOCUMENTS, multiple: false });
    await expect(fake.fs.readTextFile('/data/netlist.csv')).resolves.toBe('ID\n');
    await expect(fake.fs.readTextFile('/data/other.csv')).rejects.toBe('forbidden path: /data/other.csv');
    await expect(fake.fs.exists('/data')).resolves.toBe(true);
    await expect(fake.fs.mkdir('/data/sub')).rejects.toBe('forbidden path: /data/sub');
    await expect(fake.fs.exists('/')).rejects.toBe('forbidden path: /');
  });

  it('lets a save dialog path be written, and a cancelled dialog answers null', async () => {
    const fake = createFakePlatform({ folders: ['/data'] });
    await expect(fake.dialog.save({ defaultPath: 'Untitled_Harness.qnl' })).resolves.toBeNull();
    fake.dialogAnswers.save.push('/data/a.qnl');
    await expect(fake.dialog.save()).resolves.toBe('/data/a.qnl');
    await fake.fs.writeTextFile('/data/a.qnl', '{}');
    expect(fake.readText('/data/a.qnl')).toBe('{}');
  });

  it('writes compact JSON indented with `json`, and refuses anything else with the old file kept', async () => {
    const fake = createFakePlatform();
    const path = `${FAKE_DOCUMENTS}/p.qnl`;
    const value = { a: [1, {}, []], s: 'q"\\ {} µ', e: {} };
    await fake.fs.writeTextFile(path, JSON.stringify(value), { json: true });
    expect(fake.readText(path)).toBe(JSON.stringify(value, null, 2));
    const refused = `failed to write file ${path}: the text is not compact JSON`;
    for (const text of [JSON.stringify(value, null, 2), '{"a":1', 'x', '']) {
      await expect(fake.fs.writeTextFile(path, text, { json: true })).rejects.toBe(refused);
    }
    expect(fake.readText(path)).toBe(JSON.stringify(value, null, 2));
    await expect(fake.fs.writeTextFile(`${FAKE_DOCUMENTS}/../x.qnl`, '{}', { json: true })).rejects.toBe(
      `forbidden path: ${FAKE_HOME}/x.qnl`,
    );
  });

  it('gives the host failure texts for missing folders, folders and files in the way', async () => {
    const fake = createFakePlatform();
    const d = FAKE_DOCUMENTS;
    await expect(fake.fs.writeTextFile(`${d}/no/a.qnl`, 'x')).rejects.toBe(
      `failed to write file ${d}/no/a.qnl: No such file or directory (os error 2)`,
    );
    await expect(fake.fs.writeTextFile(d, 'x')).rejects.toBe(`failed to write file ${d}: Is a directory (os error 21)`);
    await expect(fake.fs.mkdir(d)).rejects.toBe(`failed to create directory ${d}: File exists (os error 17)`);
    await expect(fake.fs.readTextFile(`${d}/x`)).rejects.toBe(
      `failed to read file ${d}/x: No such file or directory (os error 2)`,
    );
    await fake.fs.mkdir(d, { recursive: true });
  });
});

describe('fake platform: boxes, paths, process', () => {
  it('records message boxes; the alert is one titled with the product name', async () => {
    const fake = createFakePlatform();
    const page = { alert: (_message?: unknown) => {} };
    fake.installAlert(page);
    // The alert does not wait: its box takes the first answer when it is shown.
    expect(page.alert('Failed to save file: disk full')).toBeUndefined();
    fake.dialogAnswers.message.push(true, false);
    await expect(
      fake.dialog.message('Open it now?', { title: 'Export Complete', buttons: 'OkCancel' }),
    ).resolves.toBe(false);
    expect(fake.messages).toEqual([
      { text: 'Failed to save file: disk full', title: 'Quarnel', kind: 'info', okCancel: false },
      { text: 'Open it now?', title: 'Export Complete', kind: 'info', okCancel: true },
    ]);
  });

  it('resolves folders and joins paths as the host does', async () => {
    const fake = createFakePlatform();
    await expect(fake.path.documentDir()).resolves.toBe(FAKE_DOCUMENTS);
    await expect(fake.path.appLocalDataDir()).resolves.toBe(FAKE_LOCAL_DATA);
    await expect(fake.path.join(FAKE_DOCUMENTS, 'Quarnel_Example_Project', 'Input')).resolves.toBe(
      `${FAKE_DOCUMENTS}/Quarnel_Example_Project/Input`,
    );
    await expect(fake.path.join('/a/', '/b', '../c')).resolves.toBe('/c');
    await expect(fake.path.dirname('/a/b.qnl')).resolves.toBe('/a');
    await expect(fake.path.dirname('/')).rejects.toBe('path does not have a parent');
    await fake.process.relaunch();
    expect(fake.restarts).toBe(1);
    expect((await settle(fake.app.version())).ok).toBe(true);
  });
});
