// The interactions of `make bench-window`, run inside the page of either engine
// (the program's own window, or the bench page in chromium). It reaches the
// interface only through the DOM, as a user's input would, and times each input
// to the second frame after its change is in the DOM. Plain script: the runner
// injects its text, so it imports nothing.
(() => {
  const ROUNDS = 3;
  // Longer than the cards' 200 ms and the wires' 0.4 s transitions and the
  // search's 50 ms + 800 ms fit, so one input's work does not spill into the next.
  const SETTLE_MS = 1000;
  const PAN_MS = 3000;

  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

  async function settle() {
    await sleep(SETTLE_MS);
    await frame();
    await frame();
  }

  /** Runs `act`, waits until `done()` holds, then for two frames; the time from the input. */
  async function timed(act, done) {
    await settle();
    const t0 = performance.now();
    // Traced: every frame's start and the end of its rendering (a message posted
    // from the frame runs once the frame's style, layout and painting are done).
    const frames = [];
    let watching = window.__traceFrames === true;
    const watchFrame = () => {
      if (!watching) return;
      const start = performance.now() - t0;
      const channel = new MessageChannel();
      channel.port1.onmessage = () => frames.push(`${Math.round(start)}+${Math.round(performance.now() - t0 - start)}`);
      channel.port2.postMessage(null);
      requestAnimationFrame(watchFrame);
    };
    requestAnimationFrame(watchFrame);
    act();
    const tAct = performance.now();
    await Promise.resolve();
    const deadline = t0 + 120000;
    let polls = 0;
    while (!done()) {
      if (performance.now() > deadline) throw new Error('the change never reached the page');
      await frame();
      polls++;
    }
    const tDone = performance.now();
    const f1 = await frame();
    const f2 = await frame();
    const end = performance.now();
    watching = false;
    const steps = [Math.round(tAct - t0), polls, Math.round(tDone - t0), Math.round(f1 - t0), Math.round(f2 - t0), Math.round(end - t0)].join('/');
    (window.__trace ??= []).push(frames.length > 0 ? `${steps}[${frames.join(',')}]` : steps);
    return end - t0;
  }

  /** Waits for a state that the previous step left (not timed). */
  async function until(done, what) {
    const deadline = performance.now() + 120000;
    while (!done()) {
      if (performance.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await frame();
    }
  }

  const all = (css, root = document) => [...root.querySelectorAll(css)];
  const buttonByText = (prefix) => all('button').find((b) => b.textContent.trim().startsWith(prefix));

  const setInputValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  function type(text) {
    const input = document.getElementById('search-input');
    setInputValue.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }

  const nodeCount = () => all('.react-flow__node').length;

  async function search() {
    // A designator typed letter by letter; each keystroke dims what fails it.
    const id = all('.react-flow__node').map((n) => n.dataset.id).find((x) => /^[JPX]\d{2,}$/.test(x)) ?? 'J1';
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      for (let n = 1; n <= id.length; n++) {
        const text = id.slice(0, n).toLowerCase();
        times.push(await timed(() => type(text), () => document.getElementById('search-input').value === text));
      }
      // The clear button, as a user ends a search: it fits the whole diagram again.
      document.querySelector('[aria-label="Clear search"]').click();
    }
    await settle();
    return median(times);
  }

  async function filterSection() {
    const header = all('[role="button"]').find((el) => el.textContent.includes('Filter: Signal Type'));
    if (header.getAttribute('aria-expanded') !== 'true') header.click();
    const section = header.parentElement;
    await until(() => all('input[type="checkbox"]', section).length > 0, 'the filter checkboxes');
    return section;
  }

  async function filterOne() {
    const section = await filterSection();
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      for (const wanted of [false, true]) {
        const box = all('input[type="checkbox"]', section)[0];
        times.push(await timed(() => box.click(), () => box.checked === wanted));
      }
    }
    return median(times);
  }

  async function filterAll() {
    const section = await filterSection();
    const boxes = () => all('input[type="checkbox"]', section);
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      for (const [label, wanted] of [['Clear', false], ['All', true]]) {
        const button = all('button', section).find((b) => b.textContent.trim() === label);
        times.push(await timed(() => button.click(), () => boxes().every((b) => b.checked === wanted)));
      }
    }
    return median(times);
  }

  const pane = () => document.querySelector('.react-flow__pane');
  const dataRows = () => all('tbody tr').length;

  async function select() {
    // Connectors with rows, spread over the harness.
    const nodes = all('.react-flow__node');
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      const node = nodes[Math.floor(((round + 0.5) * nodes.length) / ROUNDS)];
      times.push(await timed(() => node.click(), () => dataRows() > 0));
      pane().click();
      await until(() => dataRows() === 0, 'the selection to end');
    }
    return median(times);
  }

  const expandAllButton = () => buttonByText('Expand');
  const collapseAllButton = () => buttonByText('Collapse');

  async function expandAll() {
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      times.push(await timed(() => expandAllButton().click(), () => all('[title="Expand Pins"]').length === 0));
      if (round < ROUNDS - 1) {
        collapseAllButton().click();
        await until(() => all('[title="Collapse Pins"]').length === 0, 'every connector collapsed');
      }
    }
    return median(times);
  }

  async function collapseAll() {
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      times.push(await timed(() => collapseAllButton().click(), () => all('[title="Collapse Pins"]').length === 0));
      if (round < ROUNDS - 1) {
        expandAllButton().click();
        await until(() => all('[title="Expand Pins"]').length === 0, 'every connector expanded');
      }
    }
    return median(times);
  }

  const mouse = (type, target, x, y, buttons = 0) =>
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, view: window, clientX: x, clientY: y, button: 0, buttons }));

  // The wires are painted on one canvas: the drawing's own door (in a window under
  // automation) says where each wire runs, and its pixels say when a change is painted.
  const wireDoor = () => window.__quarnelWires;
  const wireCanvas = () => document.querySelector('.quarnel-wire-canvas');
  function canvasPixel(x, y) {
    const canvas = wireCanvas();
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    return canvas.getContext('2d').getImageData(Math.floor((x - box.left) * scale), Math.floor((y - box.top) * scale), 1, 1).data.join(',');
  }
  const viewport = () => document.querySelector('.react-flow__viewport').style.transform.match(/-?[0-9.]+/g).map(Number);

  /** Window points on wires spread over the drawing, each over the bare pane where its own wire is found. */
  function wirePoints(count) {
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const [tx, ty, zoom] = viewport();
    const wires = wireDoor().wires();
    const points = [];
    for (let k = 0; k < wires.length && points.length < count; k++) {
      const w = wires[Math.floor(((k * 7919) % wires.length))];
      const c = w.course;
      for (let i = 0; i + 3 < c.length; i += 2) {
        const x = frame.left + tx + ((c[i] + c[i + 2]) / 2) * zoom;
        const y = frame.top + ty + ((c[i + 1] + c[i + 3]) / 2) * zoom;
        if (x < 10 || y < 10 || x > innerWidth - 10 || y > innerHeight - 10) continue;
        if (document.elementFromPoint(x, y)?.classList.contains('react-flow__pane') && wireDoor().at(x, y) === w.id) {
          points.push({ id: w.id, x, y });
          break;
        }
      }
    }
    return points;
  }

  async function hover() {
    const points = wirePoints(ROUNDS);
    if (points.length < ROUNDS) throw new Error('no wire to point at');
    const away = emptyPanePoint();
    const times = [];
    for (const p of points) {
      const pane = document.elementFromPoint(p.x, p.y);
      const resting = canvasPixel(p.x, p.y);
      times.push(await timed(() => mouse('mousemove', pane, p.x, p.y), () => canvasPixel(p.x, p.y) !== resting));
      mouse('mousemove', document.elementFromPoint(away.x, away.y), away.x, away.y);
      await until(() => !wireDoor().wires().some((w) => w.opacity !== 1), 'the hover to end');
    }
    return median(times);
  }

  /** A point over the empty pane with nothing else near it, away from the panels. */
  function emptyPanePoint(clearance = 60) {
    const isPane = (x, y) => document.elementFromPoint(x, y)?.classList.contains('react-flow__pane') === true && !wireDoor()?.at(x, y);
    const clear = (x, y, reach) => {
      for (let dy = -reach; dy <= reach; dy += 10)
        for (let dx = -reach; dx <= reach; dx += 10) if (!isPane(x + dx, y + dy)) return false;
      return true;
    };
    // On a dense harness, at least a spot off every wire: a press on a wire takes the wire, not the pan.
    for (const reach of [clearance, 0])
      for (let y = innerHeight - 260; y > 140; y -= 20)
        for (const fx of [0.5, 0.6, 0.4, 0.7, 0.3, 0.8])
          if (clear(Math.round(innerWidth * fx), y, reach)) return { x: Math.round(innerWidth * fx), y };
    return { x: Math.round(innerWidth * 0.6), y: Math.round(innerHeight / 2) };
  }

  /** Drags the pane around a circle for 3 s, one pointer move per frame: frames per second. */
  async function pan() {
    await settle();
    // On a dense harness no spot of the pane may be free: the drag starts on the pane
    // element itself, as it does from any free spot.
    const start = emptyPanePoint();
    const before = viewport().join();
    mouse('mousedown', pane(), start.x, start.y, 1);
    await frame();
    const t0 = await frame();
    let last = t0;
    let frames = 0;
    for (let step = 0; last - t0 < PAN_MS; step++) {
      const a = step / 20;
      mouse('mousemove', window, start.x + Math.cos(a) * 150 - 150, start.y + Math.sin(a) * 100, 1);
      last = await frame();
      frames++;
    }
    mouse('mouseup', window, start.x, start.y);
    if (viewport().join() === before) throw new Error('the pan did not move the view');
    return (frames * 1000) / (last - t0);
  }

  const ACTIONS = { search, filter_one: filterOne, filter_all: filterAll, select, expand_all: expandAll, hover, collapse_all: collapseAll, pan };

  /** Leaves the view in a state to photograph: a wire under the pointer, or the first signal type filtered out. */
  async function pose(name) {
    if (name === 'hovered') {
      const [p] = wirePoints(1);
      if (!p) throw new Error('no wire to point at');
      mouse('mousemove', document.elementFromPoint(p.x, p.y), p.x, p.y);
      await until(() => wireDoor().wires().some((w) => w.opacity !== 1), 'the hover');
    } else {
      const away = emptyPanePoint();
      mouse('mousemove', document.elementFromPoint(away.x, away.y), away.x, away.y);
      const box = all('input[type="checkbox"]', await filterSection())[0];
      if (box.checked) box.click();
      await until(() => !box.checked, 'the filter');
    }
    await settle();
  }

  window.__windowBench = {
    actions: Object.keys(ACTIONS),
    pose,
    ready: () => nodeCount() > 0 && document.getElementById('search-input') !== null,
    /** One action's figure; an error comes back as its text. */
    async run(name) {
      try {
        return { value: await ACTIONS[name]() };
      } catch (e) {
        return { error: String(e?.message ?? e) };
      }
    },
  };
})();
