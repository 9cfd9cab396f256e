// The three example files. The host serves them beside the page, which they
// would make 67 KB longer for every start, while only a start that finds one
// missing writes it.
export const WORKSPACE_FOLDER = 'Quarnel_Example_Project';
export const INPUT_FOLDER = 'Input';
export const EXPORTS_FOLDER = 'Exports';

/** Where the host serves them, by name. */
export const EXAMPLES_PATH = '/examples/';

export interface ExampleFile {
  /** Under the workspace folder. */
  folder: '' | typeof INPUT_FOLDER | typeof EXPORTS_FOLDER;
  name: string;
}

export const EXAMPLE_FILES: readonly ExampleFile[] = [
  { folder: INPUT_FOLDER, name: 'Example_Harness.csv' },
  { folder: '', name: 'Example_Project.qnl' },
  { folder: EXPORTS_FOLDER, name: 'BOM_Report.csv' },
];

/** The file's text as shipped (the netlist's byte-order mark kept), from the page's own host. */
export async function exampleText(file: ExampleFile): Promise<string> {
  const answer = await fetch(EXAMPLES_PATH + file.name);
  if (!answer.ok) throw new Error(`the example ${file.name} is not served (status ${answer.status})`);
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(await answer.arrayBuffer());
}
