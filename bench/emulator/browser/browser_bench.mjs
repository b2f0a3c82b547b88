// The emulator in headless chromium, timed as a person feels it: from the
// click to the next frame painted with its effect, for a date click on the
// calendar and, on every page of the plug-ins folder, the page opened with
// its document, the About box shown, the About box answered and Back to the
// calendar. Also a plain fetch of the state from the page, and what the
// browser costs alone, timed the same way: a style change (the wait for its
// frame clock) and a new document in a sandboxed frame (what the viewer
// would pay per document if it did not fill a frame loaded ahead). Each
// timed thing starts at a random moment of the frame clock, as a person's
// click does, so a median holds about half a frame of waiting and a 95th
// percentile nearly a whole one.
//
//   node browser_bench.mjs LUMENO_PROGRAM [ROUNDS]
//
// Prints, per input, the median and the 95th percentile in milliseconds.

import { ABOUT_GONE, ABOUT_SHOWN, CALENDAR, DATE, OPENED, findControl, installTimer, openBrowser, startEmulator } from './session.mjs';

const [lumeno, roundsText] = process.argv.slice(2);
const ROUNDS = Number(roundsText || 300);
if (!lumeno || !(ROUNDS > 0)) {
  console.error('usage: node browser_bench.mjs LUMENO_PROGRAM [ROUNDS]');
  process.exit(2);
}

const timings = new Map(); // label -> {painted: [ms], ready: [ms]}
function note(label, ms, ready) {
  if (!timings.has(label)) timings.set(label, { painted: [], ready: [] });
  timings.get(label).painted.push(ms);
  if (ready !== undefined) timings.get(label).ready.push(ready);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
}

async function input(page, label, selector, done) {
  const [ms, ready] = await page.evaluate(async ([s, d]) => [await window.benchInput(s, d), window.benchReady],
                                          [selector, done]);
  note(label, ms, ready);
}

const emulator = await startEmulator(lumeno);
const browser = await openBrowser(emulator, installTimer);
try {
  const { page, plugins } = browser;
  const state = () => page.evaluate(() => window.benchState());

  for (let i = 0; i < ROUNDS; i++) note('plain fetch of the state', await page.evaluate(() => window.benchFetch()));
  for (let i = 0; i < ROUNDS; i++) note('browser alone: a style change', await page.evaluate(() => window.benchStyleChange()));
  for (let i = 0; i < ROUNDS; i++) {
    const day = i % 2 ? '2007-10-25' : '2007-10-24';
    await input(page, 'date click', `#month-days button[data-date="${day}"]`,
                `document.querySelector('#month-days button[data-date="${day}"]').classList.contains('chosen')`);
  }
  await page.click(`#month-days button[data-date="${DATE}"]`);

  for (const plugin of plugins) {
    for (let i = 0; i < ROUNDS; i++) {
      await input(page, plugin + ': page opened with its document', `button[data-plugin="${plugin}"]`, OPENED);
      const about = await findControl(page, 'about', state);
      if (about) {
        await input(page, plugin + ': About box shown', about, ABOUT_SHOWN);
        await input(page, plugin + ': About answered', '.msgbox button[data-answer="ok"]', ABOUT_GONE);
      }
      const back = await findControl(page, 'back', state);
      if (!back) throw new Error(plugin + ': no way back to the calendar');
      await input(page, plugin + ': Back to the calendar', back, CALENDAR);
    }
  }

  // Last, so that its frame is not in the way of the pages.
  for (let i = 0; i < ROUNDS; i++) {
    note('browser alone: a new document in a sandboxed frame', await page.evaluate(() => window.benchFrameDocument()));
  }

  console.log(`lumeno emulator in headless chromium, ${ROUNDS} inputs of each kind (ms from the click:` +
              ' painted = to the next painted frame; ready = to its effect in the page, before layout and the frame)');
  console.log('input'.padEnd(52) + 'painted median'.padStart(16) + 'p95'.padStart(8) +
              'ready median'.padStart(14) + 'p95'.padStart(8) + 'n'.padStart(6));
  const figures = (values) => {
    if (!values.length) return ['-', '-'];
    const sorted = [...values].sort((a, b) => a - b);
    return [percentile(sorted, 0.5).toFixed(1), percentile(sorted, 0.95).toFixed(1)];
  };
  for (const [label, { painted, ready }] of timings) {
    const [pm, p95] = figures(painted);
    const [rm, r95] = figures(ready);
    console.log(label.padEnd(52) + pm.padStart(16) + p95.padStart(8) + rm.padStart(14) + r95.padStart(8) +
                String(painted.length).padStart(6));
  }
} finally {
  await browser.close();
  await emulator.stop();
}
