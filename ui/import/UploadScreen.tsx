import { CloudUpload } from 'lucide-react';
import { useState } from 'react';
import { platform } from '../platform';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { BrandWordmark } from '../widgets/BrandWordmark';
import { initializeWorkspace } from '../workspace/workspace';
import { pickNetlist } from './netlistUpload';

/** The first screen: pick one netlist file and hand its rows to the mapping. */
export function UploadScreen() {
  const theme = useAppStore((s) => s.theme);
  const [error, setError] = useState<string | null>(null);
  const dark = theme === 'dark';

  const browse = async () => {
    setError(null);
    const app = useAppStore.getState();
    const result = await pickNetlist(platform, app.lastOpenedFolder, app.setLastOpenedFolder, () => initializeWorkspace(platform));
    if (result.kind === 'cancelled') return;
    if (result.kind === 'error') {
      setError(result.text);
      return;
    }
    useHarnessStore.setState({ nodes: [], edges: [], rawRows: [] });
    app.setCurrentProjectPath(null);
    app.setRawData(result.headers, result.rows);
  };

  return (
    <div className={`flex flex-1 flex-col items-center overflow-auto p-8 ${dark ? 'bg-gray-900 text-gray-100' : 'bg-gray-50 text-gray-900'}`}>
      <div className="my-auto flex w-full max-w-xl flex-col items-center gap-8">
        <div className="flex flex-col items-center gap-3">
          <BrandWordmark className={`h-12 w-auto ${dark ? 'text-white' : 'text-gray-900'}`} />
          <h1 className={`text-base font-normal ${dark ? 'text-gray-300' : 'text-gray-600'}`}>Intelligent Wire Harness Visualizer</h1>
        </div>

        <div
          className={`flex w-full flex-col items-center gap-4 rounded-xl border-2 border-dashed p-10 transition-colors ${
            dark ? 'border-gray-600 bg-gray-800 hover:border-gray-400' : 'border-gray-300 bg-white hover:border-gray-500'
          }`}
        >
          <CloudUpload size={64} className={dark ? 'text-gray-400' : 'text-gray-500'} />
          <h2 className="text-xl font-bold">Upload your Netlist</h2>
          <p className={`text-sm ${dark ? 'text-gray-400' : 'text-gray-500'}`}>Supports .csv and .xlsx</p>
          <button
            type="button"
            onClick={() => void browse()}
            className="rounded bg-accent px-6 py-2 font-bold text-white shadow hover:bg-accent/90"
          >
            Browse Files
          </button>
        </div>

        {error !== null && (
          <div role="alert" className={`w-full rounded border p-4 text-sm ${dark ? 'border-red-800 bg-red-950 text-red-300' : 'border-red-300 bg-red-50 text-red-700'}`}>
            {error}
          </div>
        )}

        <p className="text-center text-xs text-gray-500">
          All parsing and rendering is done entirely locally on your device. No data is sent to external servers.
        </p>
      </div>
    </div>
  );
}
