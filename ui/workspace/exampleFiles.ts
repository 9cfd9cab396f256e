// The three example files, built into the page as shipped.
import exampleHarnessCsv from './examples/Example_Harness.csv?raw';
import exampleProject from './examples/Example_Project.qnl?raw';
import exampleBom from './examples/BOM_Report.csv?raw';

export const WORKSPACE_FOLDER = 'Quarnel_Example_Project';
export const INPUT_FOLDER = 'Input';
export const EXPORTS_FOLDER = 'Exports';

export interface ExampleFile {
  /** Under the workspace folder. */
  folder: '' | typeof INPUT_FOLDER | typeof EXPORTS_FOLDER;
  name: string;
  text: string;
}

export const EXAMPLE_FILES: readonly ExampleFile[] = [
  { folder: INPUT_FOLDER, name: 'Example_Harness.csv', text: exampleHarnessCsv },
  { folder: '', name: 'Example_Project.qnl', text: exampleProject },
  { folder: EXPORTS_FOLDER, name: 'BOM_Report.csv', text: exampleBom },
];
