// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AboutModal } from './AboutModal';

afterEach(cleanup);

function show(updateStatus: string | null = null) {
  const onClose = vi.fn();
  const onCheckForUpdates = vi.fn();
  render(<AboutModal isOpen onClose={onClose} updateStatus={updateStatus} onCheckForUpdates={onCheckForUpdates} />);
  return { onClose, onCheckForUpdates };
}

describe('AboutModal', () => {
  it('shows the version and runs the check from its button', () => {
    const { onCheckForUpdates } = show();
    expect(screen.getByText('About Quarnel')).toBeTruthy();
    expect(screen.getByTestId('about-version').textContent).toBe('0.4.4');
    expect(screen.getByText('Advanced Wire Harness Visualizer')).toBeTruthy();
    expect(screen.queryByTestId('update-status')).toBeNull();
    fireEvent.click(screen.getByText('Check for Updates'));
    expect(onCheckForUpdates).toHaveBeenCalledTimes(1);
  });

  it('closes by the overlay or the close button, not by a click inside or Escape', () => {
    const { onClose } = show();
    fireEvent.click(screen.getByRole('dialog'));
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('about-overlay'));
    fireEvent.click(screen.getByLabelText('Close'));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['Checking for updates...', true],
    ['Downloading: 7%', true],
    ['Update 0.5.0 found! Downloading...', false],
    ['Error checking for update: offline', false],
  ])('shows the status %s above the button, spinning: %s', (status, spins) => {
    show(status);
    expect(screen.getByTestId('update-status').textContent).toBe(status);
    expect(screen.getByTestId('update-icon').getAttribute('class')?.includes('animate-spin')).toBe(spins);
  });

  it('renders nothing while closed', () => {
    render(<AboutModal isOpen={false} onClose={() => {}} updateStatus="x" onCheckForUpdates={() => {}} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
