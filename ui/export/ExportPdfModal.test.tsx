// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { ReactFlowProvider } from '@xyflow/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { exportBuildPdf } from './buildPdf';
import { ExportPdfModal } from './ExportPdfModal';
import { afterNextPaint } from './exportTiming';

vi.mock('./buildPdf', async (original) => ({ ...(await original<typeof import('./buildPdf')>()), exportBuildPdf: vi.fn() }));

beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function show(onClose = vi.fn()) {
  render(
    <ReactFlowProvider>
      <ExportPdfModal isOpen onClose={onClose} />
    </ReactFlowProvider>,
  );
  return onClose;
}

const option = (title: string) => screen.getByText(title).closest('button') as HTMLButtonElement;

describe('ExportPdfModal', () => {
  it('draws nothing while closed', () => {
    render(
      <ReactFlowProvider>
        <ExportPdfModal isOpen={false} onClose={() => {}} />
      </ReactFlowProvider>,
    );
    expect(screen.queryByText('Export Build PDF')).toBeNull();
  });

  it('shows the busy layer before the export starts, then closes on success', async () => {
    let finish: () => void = () => {};
    vi.mocked(exportBuildPdf).mockImplementation(() => new Promise<void>((resolve) => (finish = resolve)));
    const onClose = show();
    fireEvent.click(option('Active Screen'));
    expect(screen.getByText('Generating PDF...')).toBeTruthy();
    expect(option('Full Harness (All Data)').disabled).toBe(true);
    expect(screen.queryByLabelText('Close')).toBeNull();
    fireEvent.click(screen.getByTestId('export-pdf-overlay'));
    expect(onClose).not.toHaveBeenCalled();
    expect(exportBuildPdf).not.toHaveBeenCalled();
    await act(() => afterNextPaint());
    expect(vi.mocked(exportBuildPdf).mock.calls[0][0].mode).toBe('active');
    await act(async () => finish());
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByText('Generating PDF...')).toBeNull();
  });

  it.each([
    ['an error by its message', new Error('Could not find React Flow canvas.'), 'Could not find React Flow canvas.'],
    ['a text as it is', 'failed to write file /x.pdf: Permission denied', 'failed to write file /x.pdf: Permission denied'],
  ])('shows %s in the error box and stays open', async (_name, failure, text) => {
    vi.mocked(exportBuildPdf).mockRejectedValueOnce(failure);
    const onClose = show();
    fireEvent.click(option('Full Harness (All Data)'));
    await vi.waitFor(() => expect(screen.getByRole('alert').textContent).toBe(text), { timeout: 30000 });
    expect(onClose).not.toHaveBeenCalled();
    expect(option('Full Harness (All Data)').disabled).toBe(false);
    // The next choice clears it at once.
    vi.mocked(exportBuildPdf).mockImplementation(() => new Promise(() => {}));
    fireEvent.click(option('Full Harness (All Data)'));
    expect(screen.queryByRole('alert')).toBeNull();
    // That export starts within this test, after its painted frame.
    await act(() => afterNextPaint());
  });
});
