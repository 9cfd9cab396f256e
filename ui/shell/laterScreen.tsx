// The later screens as components of the start page: drawn at once when the
// page has them (always in the web viewer and, after the idle fetch, in the
// program), otherwise drawn once they have been fetched.
import { useEffect, useState, type ComponentProps, type ComponentType } from 'react';
import { laterScreensNow, loadLaterScreens, type LaterScreens } from './loadLaterScreens';

type ScreenName = 'BomExportModal' | 'ReimportSummaryModal' | 'SanitizeScreen' | 'Visualizer';

function useLaterScreens(): LaterScreens | undefined {
  const [screens, setScreens] = useState(laterScreensNow);
  useEffect(() => {
    if (screens) return;
    let mounted = true;
    loadLaterScreens().then(
      (fetched) => mounted && setScreens(fetched),
      // Thrown while drawing, so the crash screen shows it.
      (error: unknown) =>
        mounted &&
        setScreens(() => {
          throw error;
        }),
    );
    return () => {
      mounted = false;
    };
  }, [screens]);
  return screens;
}

/** A component that draws the later screen `name` with the props it is given. */
export function laterScreen<K extends ScreenName>(name: K): ComponentType<ComponentProps<LaterScreens[K]>> {
  function LaterScreen(props: ComponentProps<LaterScreens[K]>) {
    const screens = useLaterScreens();
    if (!screens) return null;
    // Each name's props are the props of the screen under that name.
    const Screen = screens[name] as ComponentType<object>;
    return <Screen {...(props as object)} />;
  }
  LaterScreen.displayName = name;
  return LaterScreen;
}

/**
 * Fetches the later screens once the start screen has been painted: two frames
 * on, then a task of its own (this engine has no idle callback), so that
 * reading them never holds up the first frame.
 */
export function prefetchLaterScreens(): () => void {
  if (laterScreensNow()) return () => {};
  // The screen that needs them fetches them again and shows a failure.
  const fetch = () => void loadLaterScreens().catch((error: unknown) => console.error(error));
  let task: ReturnType<typeof setTimeout> | undefined;
  let frame = requestAnimationFrame(() => {
    frame = requestAnimationFrame(() => {
      frame = 0;
      task = setTimeout(fetch, 0);
    });
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(task);
  };
}
