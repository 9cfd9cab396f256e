// The road from a picked file to the diagram, timed inside the program's
// window: the page's calls to the host are watched (the dialog's answer, the
// reader's reply) and each screen change is followed to the frame that shows
// it. Plain script: the runner injects its text before "Browse Files".
(() => {
  if (window.__road) return;
  const marks = [];
  const mark = (name, t = performance.now()) => marks.push([name, t]);
  const last = (name) => {
    for (let i = marks.length - 1; i >= 0; i--) if (marks[i][0] === name) return marks[i][1];
    return undefined;
  };

  // Every call goes through the host's one message handler as a JSON text that begins with its command.
  const handler = window.webkit?.messageHandlers?.quarnel;
  let pickPending = false;
  if (handler) {
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (message) => {
      const cmd = typeof message === 'string' ? /^\{"cmd":"([^"]*)"/.exec(message)?.[1] : undefined;
      const reply = post(message);
      if (cmd === 'parse_spreadsheet') {
        // A dialog answered after its message was let go reaches the page through the
        // host's script, which is not seen here: the read it starts is the first sign.
        if (pickPending) mark('picked');
        pickPending = false;
        mark('read_sent');
      }
      reply.then((answer) => {
        if (cmd === 'plugin:dialog|open') {
          if (answer === undefined || answer === null) pickPending = true;
          else mark('picked');
        }
        if (cmd === 'parse_spreadsheet') {
          mark('read_answered');
          window.__road.replyChars = typeof answer === 'string' ? answer.length : 0;
          // The bridge parses the reply in the same task, after this callback.
          queueMicrotask(() => mark('reply_parsed'));
        }
      });
      return reply;
    };
  }

  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  // Shown: the second frame after the change was in the page, as the driver
  // times an input. WebKit begins a frame only once the one before is painted,
  // and a new screen painted on the CPU takes it 0.2 s; a timeout after the
  // first frame raced that painting and often ended before it.
  const shown = () => frame().then(frame);
  const phase = () => document.querySelector('[data-phase]')?.dataset.phase;

  function nodesInView() {
    const flow = document.querySelector('.react-flow');
    const nodes = document.querySelectorAll('.react-flow__node');
    if (!flow || nodes.length === 0) return false;
    const view = flow.getBoundingClientRect();
    let measured = 0;
    let inView = 0;
    for (const node of nodes) {
      const r = node.getBoundingClientRect();
      if (node.offsetWidth > 0 && node.offsetHeight > 0) measured++;
      if (r.right > view.left && r.left < view.right && r.bottom > view.top && r.top < view.bottom) inView++;
    }
    return measured === nodes.length && inView > 0;
  }

  // The wires are in the page: drawn elements, or a drawing surface in the diagram.
  const wiresDrawn = () => document.querySelector('.react-flow__edge-path, .react-flow canvas') !== null;

  /** Polls each frame until `done()` holds, then waits for the frame that shows it; that frame's time. */
  async function until(done, what) {
    const deadline = performance.now() + 300000;
    while (!done()) {
      if (performance.now() > deadline) throw new Error(`the road never reached ${what}`);
      await frame();
    }
    await shown();
    return performance.now();
  }

  // Screen changes seen as they enter the page, between frames.
  new MutationObserver(() => {
    const now = phase();
    if (now !== window.__road.phase) {
      window.__road.phase = now;
      mark(`phase_${now}`);
    }
  }).observe(document.body, { attributes: true, attributeFilter: ['data-phase'], subtree: true, childList: true });

  // Marks since t0 (road:<step>, as a page built for a probe sets them; road:frame, each frame of
  // the road): first and last time of each step and how many, and every frame's time.
  function steps(t0) {
    const out = {};
    for (const m of performance.getEntriesByType('mark')) {
      if (!m.name.startsWith('road:') || m.startTime < t0) continue;
      const name = m.name.slice(5);
      const t = Math.round(m.startTime - t0);
      if (name === 'frame') {
        (out.frames ??= []).push(t);
        continue;
      }
      const s = (out[name] ??= [t, t, 0]);
      s[1] = t;
      s[2]++;
    }
    performance.clearMarks();
    const frames = out.frames;
    delete out.frames;
    return (frames ? `frames:${frames.join(',')} ` : '') + Object.entries(out).sort((a, b) => a[1][0] - b[1][0]).map(([k, [a, b, n]]) => (n > 1 ? `${k}:${a}..${b}x${n}` : `${k}:${a}`)).join(' ');
  }

  window.__road = {
    phase: phase(),
    replyChars: 0,
    mark,
    /** From the dialog's answer to the mapping screen shown. */
    async mapping() {
      const end = await until(() => phase() === 'SANITIZE' && last('picked') !== undefined, 'the mapping screen');
      const t0 = last('picked');
      const at = (name) => (last(name) ?? NaN) - t0;
      return { total: end - t0, read_sent: at('read_sent'), read_answered: at('read_answered'), reply_parsed: at('reply_parsed'), screen: at('phase_SANITIZE'), chars: window.__road.replyChars, steps: steps(t0) };
    },
    /** Clicks `button` (by its text) and times to the diagram shown with its wires. */
    async generate(text) {
      const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
      if (!button) throw new Error(`no button ${text}`);
      const t0 = performance.now();
      performance.clearMarks();
      let ticking = true;
      const tick = () => {
        performance.mark('road:frame');
        if (ticking) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      button.click();
      const clicked = performance.now() - t0;
      const phaseSeen = (await until(() => phase() === 'VISUALIZER', 'the visualizer')) - t0;
      const cards = (await until(nodesInView, 'the cards in view')) - t0;
      const end = (await until(wiresDrawn, 'the wires')) - t0;
      ticking = false;
      return { total: end, click_handled: clicked, visualizer_shown: phaseSeen, cards_in_view: cards, steps: steps(t0) };
    },
  };
})();
