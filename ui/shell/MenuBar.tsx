// The bar across the top of the normal layout: the product mark, the five
// menus, the "Saved" badge and the caption; it owns the window-wide shortcuts
// and mounts the dialogs its menus open.
import {
  Bug, Check, CircleQuestionMark, Download, File, FilePlus, FolderOpen, Info, LayoutPanelLeft, Lock, LockOpen, Moon,
  Redo2, RefreshCw, RotateCcw, Save, Search, Sun, Undo2,
} from 'lucide-react';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { BrandWordmark } from '../widgets/BrandWordmark';
import { Tooltip } from '../widgets/Tooltip';
import { AboutModal } from './AboutModal';
import { AppIcon } from './AppIcon';
import { captionText } from './caption';
import { HelpModal } from './HelpModal';
import { laterScreen } from './laterScreen';
import {
  findAction, menuHandlers, runHandler, runShortcutAction, type MenuBarLends, type PendingReimport,
} from './menuActions';
import { shortcutFor } from './shortcuts';

const BomExportModal = laterScreen('BomExportModal');
const ReimportSummaryModal = laterScreen('ReimportSummaryModal');

type MenuName = 'File' | 'View' | 'Tools' | 'Export' | 'Help';

const MENU_TOOLTIPS: Record<MenuName, string> = {
  File: 'File operations (Open, Save)',
  View: 'UI Layout & Theme Configuration',
  Tools: 'Canvas Utilities & Formatting',
  Export: 'Export BOM & Documents',
  Help: 'Documentation & Version Info',
};

const ICON = 14;
const EMPTY_ICON = <span className="inline-block w-[14px] shrink-0" />;

interface ItemProps {
  icon: ReactNode;
  label: string;
  /** Under-the-pointer classes; the accent colour when left out. */
  hover?: string;
  onSelect: () => void;
}

function MenuItem({ icon, label, hover = 'hover:bg-accent', onSelect }: ItemProps) {
  return (
    <button type="button" role="menuitem" onClick={onSelect} className={`flex w-full items-center gap-2 px-4 py-2 text-left text-gray-200 ${hover}`}>
      {icon}
      <span>{label}</span>
    </button>
  );
}

const Separator = () => <div role="separator" className="my-1 h-px bg-gray-700" />;

interface MenuProps {
  name: MenuName;
  open: boolean;
  onToggle: () => void;
  wide?: boolean;
  children: ReactNode;
}

function Menu({ name, open, onToggle, wide = true, children }: MenuProps) {
  return (
    <div className="relative">
      {/* The label would cover the menu's first item. */}
      <Tooltip content={MENU_TOOLTIPS[name]} position="bottom" align="center" disabled={open}>
        <button
          type="button"
          aria-haspopup="menu"
          aria-expanded={open}
          onClick={onToggle}
          className={`rounded px-3 py-1 text-sm ${open ? 'bg-gray-700 text-white' : 'text-gray-300 hover:bg-gray-700 hover:text-white'}`}
        >
          {name}
        </button>
      </Tooltip>
      {/* Its own layer: opening and closing it repaints nothing of the diagram beneath. */}
      {open && (
        <div
          role="menu"
          aria-label={name}
          className={`absolute top-full left-0 z-50 mt-1 rounded border border-gray-600 bg-gray-800 py-1 text-sm shadow-lg will-change-transform ${wide ? 'w-56' : 'w-48'}`}
        >
          {children}
        </div>
      )}
    </div>
  );
}

const check = (on: boolean) => (on ? <Check size={ICON} /> : EMPTY_ICON);

export function MenuBar() {
  const [isFileMenuOpen, setFileMenuOpen] = useState(false);
  const [isViewMenuOpen, setViewMenuOpen] = useState(false);
  const [isToolsMenuOpen, setToolsMenuOpen] = useState(false);
  const [isExportMenuOpen, setExportMenuOpen] = useState(false);
  const [isHelpMenuOpen, setHelpMenuOpen] = useState(false);
  const [showSavedBadge, setShowSavedBadge] = useState(false);
  const [isHelpOpen, setHelpOpen] = useState(false);
  const [isAboutOpen, setAboutOpen] = useState(false);
  const [reimportSummary, setReimportSummary] = useState<PendingReimport | null>(null);
  const [isBomModalOpen, setBomModalOpen] = useState(false);
  const [updateStatus, setUpdateStatus] = useState<string | null>(null);

  const phase = useAppStore((s) => s.phase);
  const currentProjectPath = useAppStore((s) => s.currentProjectPath);
  const lastSavedTime = useAppStore((s) => s.lastSavedTime);
  const isSidebarOpen = useAppStore((s) => s.isSidebarOpen);
  const isDataPanelOpen = useAppStore((s) => s.isDataPanelOpen);
  const isMinimapOpen = useAppStore((s) => s.isMinimapOpen);
  const isGridSnapping = useAppStore((s) => s.isGridSnapping);
  const theme = useAppStore((s) => s.theme);
  // One field, so moving nodes does not draw the bar again.
  const isNodesLocked = useHarnessStore((s) => s.isNodesLocked);

  // A save, a re-import or an update check may answer after the bar has gone (the
  // badge hides on a timer): a bar that is no longer mounted takes no state.
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const whileMounted =
    <T,>(set: (value: T) => void) =>
    (value: T) => {
      if (mounted.current) set(value);
    };
  // The setters never change; the handlers read the stores when they run.
  const lends = useRef<MenuBarLends>({
    setFileMenuOpen: whileMounted(setFileMenuOpen),
    setToolsMenuOpen: whileMounted(setToolsMenuOpen),
    setExportMenuOpen: whileMounted(setExportMenuOpen),
    setShowSavedBadge: whileMounted(setShowSavedBadge),
    setReimportSummary: whileMounted(setReimportSummary),
    setUpdateStatus: whileMounted(setUpdateStatus),
  }).current;

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutFor(event);
      if (!action) return;
      if (action !== 'esc') event.preventDefault();
      runShortcutAction(action, lends);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [lends]);

  const setters: Record<MenuName, (open: boolean) => void> = {
    File: setFileMenuOpen,
    View: setViewMenuOpen,
    Tools: setToolsMenuOpen,
    Export: setExportMenuOpen,
    Help: setHelpMenuOpen,
  };
  const openFlags: Record<MenuName, boolean> = {
    File: isFileMenuOpen,
    View: isViewMenuOpen,
    Tools: isToolsMenuOpen,
    Export: isExportMenuOpen,
    Help: isHelpMenuOpen,
  };
  // One menu at a time: a button flips its own menu and closes every other.
  const menu = (name: MenuName) => ({
    name,
    open: openFlags[name],
    onToggle: () => {
      for (const other of Object.keys(setters) as MenuName[]) if (other !== name) setters[other](false);
      setters[name](!openFlags[name]);
    },
  });
  const openMenu = (Object.keys(openFlags) as MenuName[]).find((name) => openFlags[name]);
  const closing = (name: MenuName, effect: () => void) => () => {
    setters[name](false);
    effect();
  };
  const handlers = () => menuHandlers(lends);
  const app = () => useAppStore.getState();
  const harness = () => useHarnessStore.getState();
  const inVisualizer = phase === 'VISUALIZER';
  const fileHover = 'hover:bg-accent hover:text-white';
  const exportHover = 'hover:bg-green-700 hover:text-white';

  return (
    <div data-menu-bar className="relative z-50 flex items-center justify-between border-b border-gray-700 bg-gray-800 px-2 py-1 shadow-sm select-none">
      <div className="flex items-center">
        <div className="flex items-center gap-2 text-white">
          <AppIcon className="h-5 w-auto" />
          <BrandWordmark className="h-3 w-auto" />
        </div>
        {/* Above the click-away layer, so one click on another button switches menus. */}
        <div className="relative z-50 ml-4 flex items-center gap-1">
          <Menu {...menu('File')}>
            <MenuItem icon={<FilePlus size={ICON} />} label="New Project" hover={fileHover} onSelect={closing('File', () => runHandler(handlers().newProject))} />
            <Separator />
            <MenuItem icon={<FolderOpen size={ICON} />} label="Open..." hover={fileHover} onSelect={closing('File', () => runHandler(handlers().openProject))} />
            <MenuItem icon={<Save size={ICON} />} label="Save" hover={fileHover} onSelect={closing('File', () => runHandler(handlers().saveProject))} />
            <MenuItem icon={<File size={ICON} />} label="Save As..." hover={fileHover} onSelect={closing('File', () => runHandler(handlers().saveProjectAs))} />
          </Menu>
          {inVisualizer && (
            <Menu {...menu('View')}>
              <MenuItem icon={check(isSidebarOpen)} label="Side Controls" onSelect={() => app().toggleUiState('isSidebarOpen')} />
              <MenuItem icon={check(isDataPanelOpen)} label="Data Panel" onSelect={() => app().toggleUiState('isDataPanelOpen')} />
              <MenuItem icon={check(isMinimapOpen)} label="MiniMap" onSelect={() => app().toggleUiState('isMinimapOpen')} />
              <Separator />
              {theme === 'dark' ? (
                <MenuItem icon={<Sun size={ICON} />} label="Light Theme" onSelect={() => app().setTheme('light')} />
              ) : (
                <MenuItem icon={<Moon size={ICON} />} label="Dark Theme" onSelect={() => app().setTheme('dark')} />
              )}
            </Menu>
          )}
          {inVisualizer && (
            <Menu {...menu('Tools')}>
              <MenuItem icon={<FilePlus size={ICON} />} label="Edit Data Mapping" onSelect={closing('Tools', () => app().setPhase('SANITIZE'))} />
              <MenuItem
                icon={<RefreshCw size={ICON} />}
                label="Re-import Source Data"
                hover="hover:bg-green-700 hover:text-white"
                onSelect={closing('Tools', () => runHandler(handlers().reimportSourceData))}
              />
              <Separator />
              <MenuItem icon={<Undo2 size={ICON} />} label="Undo" onSelect={closing('Tools', () => harness().undo())} />
              <MenuItem icon={<Redo2 size={ICON} />} label="Redo" onSelect={closing('Tools', () => harness().redo())} />
              <Separator />
              <MenuItem
                icon={<RotateCcw size={ICON} />}
                label="Revert Last Saved Layout"
                hover="hover:bg-amber-800"
                onSelect={closing('Tools', () => runHandler(app().revertLastSavedLayout))}
              />
              <MenuItem icon={<RefreshCw size={ICON} />} label="Auto Layout" hover="hover:bg-emerald-600" onSelect={closing('Tools', () => runHandler(harness().autoLayout))} />
              <MenuItem
                icon={<LayoutPanelLeft size={ICON} />}
                label="Clean Up Routing"
                hover="hover:bg-accent/90"
                onSelect={closing('Tools', () => harness().triggerCleanUpRouting())}
              />
              <Separator />
              <MenuItem icon={check(isGridSnapping)} label="Grid Snapping" onSelect={closing('Tools', () => app().toggleUiState('isGridSnapping'))} />
              {isNodesLocked ? (
                <MenuItem
                  icon={<Lock size={ICON} className="text-red-500" fill="currentColor" />}
                  label="Unlock Canvas"
                  onSelect={closing('Tools', () => harness().toggleNodeLock())}
                />
              ) : (
                <MenuItem
                  icon={<LockOpen size={ICON} className="text-gray-400" />}
                  label="Lock Canvas"
                  onSelect={closing('Tools', () => harness().toggleNodeLock())}
                />
              )}
              <MenuItem icon={<Search size={ICON} />} label="Find..." onSelect={closing('Tools', findAction)} />
            </Menu>
          )}
          {inVisualizer && (
            <Menu {...menu('Export')}>
              <MenuItem icon={<FilePlus size={ICON} />} label="Generate BOM" hover={exportHover} onSelect={closing('Export', () => setBomModalOpen(true))} />
              <MenuItem
                icon={<File size={ICON} />}
                label="Export Build PDF"
                hover={exportHover}
                onSelect={closing('Export', () => app().setShowExportPdfModal(true))}
              />
              <MenuItem
                icon={<Download size={ICON} />}
                label="Export Web Viewer"
                hover={exportHover}
                onSelect={closing('Export', () => runHandler(handlers().exportWebViewer))}
              />
            </Menu>
          )}
          <Menu {...menu('Help')} wide={false}>
            <MenuItem icon={<CircleQuestionMark size={ICON} />} label="How-to Guide" onSelect={closing('Help', () => setHelpOpen(true))} />
            <Separator />
            <MenuItem icon={<Bug size={ICON} />} label="Report a Bug" onSelect={closing('Help', () => window.__openBugReport?.())} />
            <Separator />
            <MenuItem icon={<Info size={ICON} />} label="Version Info" onSelect={closing('Help', () => setAboutOpen(true))} />
          </Menu>
        </div>
      </div>
      {/* The click-away layer stays mounted and only takes the pointer while a menu is open,
          so opening a menu adds no window-sized box over the canvas. */}
      <div
        data-click-away={openMenu}
        className={`fixed inset-0 z-40 ${openMenu ? '' : 'pointer-events-none'}`}
        onClick={() => openMenu && setters[openMenu](false)}
      />
      <div className="flex items-center gap-4 pr-4 text-sm">
        <span
          data-saved-badge
          className={`flex items-center gap-1 rounded bg-green-900/30 px-2 py-0.5 font-bold text-green-400 transition-opacity duration-1000 ${showSavedBadge ? 'opacity-100' : 'opacity-0'}`}
        >
          <Check size={12} />
          Saved
        </span>
        <span data-caption className="text-gray-400 italic">
          {captionText(currentProjectPath, lastSavedTime)}
        </span>
      </div>
      <AboutModal
        isOpen={isAboutOpen}
        onClose={() => setAboutOpen(false)}
        updateStatus={updateStatus}
        onCheckForUpdates={() => runHandler(handlers().checkForUpdates)}
      />
      {isHelpOpen && <HelpModal onClose={() => setHelpOpen(false)} />}
      {reimportSummary && <ReimportSummaryModal summary={reimportSummary} setReimportSummary={setReimportSummary} />}
      {isBomModalOpen && <BomExportModal onClose={() => setBomModalOpen(false)} />}
    </div>
  );
}
