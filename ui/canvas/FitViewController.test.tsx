// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useHarnessStore } from '../stores/harnessStore';

const fitView = vi.fn(async () => true);
vi.mock('@xyflow/react', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@xyflow/react')>()),
  useReactFlow: () => ({ fitView }),
}));
const { FitViewController: Controller } = await import('./FitViewController');
const { ReactFlowProvider } = await import('@xyflow/react');

function FitViewController() {
  return (
    <ReactFlowProvider>
      <Controller />
    </ReactFlowProvider>
  );
}

beforeEach(() => {
  vi.useFakeTimers();
  fitView.mockClear();
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('fit view requests', () => {
  it('fits 50 ms after each request, animated over 800 ms with padding 0.2', () => {
    render(<FitViewController />);
    act(() => useHarnessStore.getState().triggerFitView([{ id: 'J1' }]));
    vi.advanceTimersByTime(49);
    expect(fitView).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(fitView).toHaveBeenCalledWith({ duration: 800, padding: 0.2, nodes: [{ id: 'J1' }] });
    act(() => useHarnessStore.getState().triggerFitView());
    vi.advanceTimersByTime(50);
    expect(fitView).toHaveBeenLastCalledWith({ duration: 800, padding: 0.2, nodes: undefined });
  });

  it('two requests within 50 ms give two fits; none is cancelled', () => {
    const view = render(<FitViewController />);
    act(() => useHarnessStore.getState().triggerFitView());
    vi.advanceTimersByTime(20);
    act(() => useHarnessStore.getState().triggerFitView([{ id: 'A' }]));
    view.unmount();
    vi.advanceTimersByTime(50);
    expect(fitView).toHaveBeenCalledTimes(2);
  });

  it('repeats the last request when shown again, and does nothing at count 0', () => {
    const first = render(<FitViewController />);
    vi.advanceTimersByTime(100);
    expect(fitView).not.toHaveBeenCalled();
    first.unmount();
    act(() => useHarnessStore.getState().triggerFitView([{ id: 'B' }]));
    render(<FitViewController />);
    vi.advanceTimersByTime(50);
    expect(fitView).toHaveBeenCalledTimes(1);
    expect(fitView).toHaveBeenCalledWith(expect.objectContaining({ nodes: [{ id: 'B' }] }));
  });
});
