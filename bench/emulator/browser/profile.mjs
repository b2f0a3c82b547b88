// Where an input's time goes: the benchmark's inputs (date clicks; on each
// page: opened, About shown, About answered, Back), timed the same way, with
// one of three views:
//   moments (default)  per input, when the input request was sent and
//                      answered, the state applied, the viewer's document
//                      set and in its frame, the effect seen and painted (ms after
//                      the click; medians, and the slowest tenth one by one)
//   trace              Chromium's performance trace: per input, the median
//                      self time of each kind of work on each thread (script,
//                      style, layout, paint, navigation); TRACE_FILE=PATH
//                      keeps the trace for chrome://tracing
//   js                 the page's JavaScript by function (CPU profile)
//
//   node profile.mjs LUMENO_PROGRAM [ROUNDS] [PLUGIN] [moments|trace|js]

import { writeFileSync } from 'node:fs';
import { ABOUT_GONE, ABOUT_SHOWN, CALENDAR, DATE, OPENED, findControl, installTimer, openBrowser, startEmulator } from './session.mjs';

const [lumeno, roundsText, onlyPlugin, view = 'moments'] = process.argv.slice(2);
const ROUNDS = Number(roundsText || 20);
if (!lumeno || !(ROUNDS > 0) || !['moments', 'trace', 'js'].includes(view)) {
  console.error('usage: node profile.mjs LUMENO_PROGRAM [ROUNDS] [PLUGIN|all] [moments|trace|js]');
  process.exit(2);
}

// Runs in the page: the moments of the input under way, after its click.
function installMoments() {
  let moments = {};
  let of = -1;
  const stamp = (name) => {
    if (window.benchStart === undefined) return;
    if (window.benchStart !== of) { of = window.benchStart; moments = {}; }
    if (!(name in moments)) moments[name] = performance.now() - of;
  };
  const realFetch = window.fetch;
  window.fetch = async function timedFetch(url, options) {
    const input = String(url).includes('/api/input');
    if (input) stamp('input sent');
    const answer = await realFetch.call(this, url, options);
    if (input) stamp('answered');
    return answer;
  };
  new MutationObserver((records) => {
    for (const r of records) {
      if (r.attributeName === 'data-version' && r.target === document.body) stamp('state applied');
      if (r.attributeName === 'data-loading' && r.target.matches('iframe.viewer')) {
        stamp(r.target.dataset.loading ? 'document set' : 'document in its frame');
      }
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-version', 'data-loading'] });
  window.benchMoments = () => (of === window.benchStart ? moments : {});
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const emulator = await startEmulator(lumeno);
const browser = await openBrowser(emulator, installTimer, installMoments);
const { page } = browser;
const cdp = await browser.context.newCDPSession(page);
const plugins = browser.plugins.filter((p) => !onlyPlugin || onlyPlugin === 'all' || p === onlyPlugin);
const inputs = []; // {kind, index, ms, moments}
let index = 0;
async function input(kind, selector, done) {
  const ms = await page.evaluate(([s, d]) => window.benchInput(s, d), [selector, done]);
  inputs.push({ kind, index: index++, ms, moments: await page.evaluate(() => window.benchMoments()) });
}

const events = [];
const traced = new Promise((resolve) => cdp.on('Tracing.tracingComplete', resolve));
cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
if (view === 'trace') {
  await cdp.send('Tracing.start', {
    transferMode: 'ReportEvents',
    traceConfig: { includedCategories: ['devtools.timeline', 'blink.user_timing', 'v8.execute', 'disabled-by-default-devtools.timeline', 'loading', 'blink', 'cc', 'toplevel', 'navigation'] },
  });
} else if (view === 'js') {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
}

const state = () => page.evaluate(() => window.benchState());
for (let i = 0; i < ROUNDS; i++) {
  const day = i % 2 ? '2007-10-25' : '2007-10-24';
  await input('date click', `#month-days button[data-date="${day}"]`,
              `document.querySelector('#month-days button[data-date="${day}"]').classList.contains('chosen')`);
}
await page.click(`#month-days button[data-date="${DATE}"]`);
for (const plugin of plugins) {
  for (let i = 0; i < ROUNDS; i++) {
    await input(plugin + ': opened', `button[data-plugin="${plugin}"]`, OPENED);
    const about = await findControl(page, 'about', state);
    if (about) {
      await input(plugin + ': About shown', about, ABOUT_SHOWN);
      await input(plugin + ': About answered', '.msgbox button[data-answer="ok"]', ABOUT_GONE);
    }
    const back = await findControl(page, 'back', state);
    if (!back) throw new Error(plugin + ': no way back to the calendar');
    await input(plugin + ': Back', back, CALENDAR);
  }
}

let profile = null;
if (view === 'trace') {
  await cdp.send('Tracing.end');
  await traced;
  if (process.env.TRACE_FILE) writeFileSync(process.env.TRACE_FILE, JSON.stringify({ traceEvents: events }));
} else if (view === 'js') {
  profile = (await cdp.send('Profiler.stop')).profile;
}
await browser.close();
await emulator.stop();

const kinds = [...new Set(inputs.map((i) => i.kind))];

if (view === 'moments') {
  for (const kind of kinds) {
    const mine = inputs.filter((i) => i.kind === kind);
    // The moments that most of these inputs have (a state may come by
    // itself, a clock's tick, during one of them).
    const names = [...new Set(mine.flatMap((i) => Object.keys(i.moments)))]
      .filter((n) => mine.filter((i) => n in i.moments).length * 2 > mine.length);
    const line = (moments) => names.filter((n) => n in moments).sort((a, b) => moments[a] - moments[b])
      .map((n) => n + ' ' + moments[n].toFixed(1)).join(' | ');
    const medians = Object.fromEntries(names.map((n) => [n, median(mine.filter((i) => n in i.moments).map((i) => i.moments[n]))]));
    console.log(`${kind}: median ${median(mine.map((i) => i.ms)).toFixed(1)} ms: ${line(medians)}`);
    for (const slow of [...mine].sort((a, b) => b.ms - a.ms).slice(0, Math.ceil(mine.length / 10))) {
      console.log(`    slow ${slow.ms.toFixed(1)}: ${line(slow.moments)}`);
    }
  }
}

if (view === 'trace') {
  const marks = new Map();
  for (const e of events) if (e.cat && e.cat.includes('blink.user_timing')) marks.set(e.name, e.ts);
  const threads = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') threads.set(e.pid + ':' + e.tid, e.args.name + '@' + e.pid);
  // Self time: complete events nest on their thread.
  const byThread = new Map();
  for (const e of events) {
    if (e.ph !== 'X' || e.dur === undefined) continue;
    const key = e.pid + ':' + e.tid;
    if (!byThread.has(key)) byThread.set(key, []);
    byThread.get(key).push(e);
  }
  for (const list of byThread.values()) {
    list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const stack = [];
    for (const e of list) {
      e.self = e.dur;
      while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
      if (stack.length) stack[stack.length - 1].self -= e.dur;
      stack.push(e);
    }
  }
  for (const kind of kinds) {
    const mine = inputs.filter((i) => i.kind === kind);
    const perWork = new Map(); // "thread | event" -> ms per input
    mine.forEach((inp, n) => {
      const t0 = marks.get('input' + inp.index + ':start'), t1 = marks.get('input' + inp.index + ':end');
      if (t0 === undefined || t1 === undefined) return;
      for (const [key, list] of byThread) {
        for (const e of list) {
          if (e.ts < t0 || e.ts >= t1) continue;
          const work = (threads.get(key) || key) + ' | ' + e.name;
          if (!perWork.has(work)) perWork.set(work, new Array(mine.length).fill(0));
          perWork.get(work)[n] += e.self / 1000;
        }
      }
    });
    console.log(`\n${kind}: median ${median(mine.map((i) => i.ms)).toFixed(1)} ms; self time per input (median, mean)`);
    const rows = [...perWork].map(([work, v]) => [work, median(v), v.reduce((a, b) => a + b, 0) / v.length])
      .filter((r) => r[2] >= 0.3).sort((a, b) => b[2] - a[2]).slice(0, 20);
    for (const [work, m, mean] of rows) console.log('  ' + work.padEnd(72) + m.toFixed(2).padStart(8) + mean.toFixed(2).padStart(8));
  }
}

if (view === 'js') {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  profile.samples.forEach((id, i) => {
    const f = nodes.get(id).callFrame;
    const where = (f.functionName || '(anonymous)') + ' ' + f.url.split('/').pop() + ':' + (f.lineNumber + 1);
    self.set(where, (self.get(where) || 0) + (profile.timeDeltas[i] || 0));
  });
  console.log(`JavaScript self time, ms per input (${inputs.length} inputs)`);
  for (const [where, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30)) {
    console.log('  ' + where.padEnd(60) + (us / 1000 / inputs.length).toFixed(3).padStart(9));
  }
}
