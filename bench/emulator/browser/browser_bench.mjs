// The emulator in headless chromium, timed as a person feels it: from the
// click to the next frame painted with its effect, for a date click on the
// calendar and, on every page of the plug-ins folder, the page opened with
// its document, the About box shown, the About box answered and Back to the
// calendar. Also a plain fetch of the state from the page.
//
//   node browser_bench.mjs LUMENO_PROGRAM [ROUNDS]
//
// Prints, per input, the median and the 95th percentile in milliseconds.

import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

const [lumeno, roundsText] = process.argv.slice(2);
const ROUNDS = Number(roundsText || 300);
if (!lumeno || !(ROUNDS > 0)) {
  console.error('usage: node browser_bench.mjs LUMENO_PROGRAM [ROUNDS]');
  process.exit(2);
}
const DATE = '2007-10-26';

async function startEmulator() {
  const home = mkdtempSync(join(tmpdir(), 'lumeno-bench-'));
  const args = ['serve', '--port', '0', ...(process.env.PLUGINS ? ['--plugins', process.env.PLUGINS] : [])];
  const child = spawn(lumeno, args, { env: { ...process.env, XDG_DATA_HOME: home }, stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).once('line', resolve);
    child.once('exit', (code) => reject(new Error('lumeno serve exited with ' + code)));
  });
  return {
    url,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((resolve) => child.once('exit', resolve));
      rmSync(home, { recursive: true, force: true });
    },
  };
}

// Runs in the page: one input from its click to the next painted frame.
function installTimer() {
  const nextPaint = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  }));
  const until = (test, limit = 10000) => new Promise((resolve, reject) => {
    if (test()) { resolve(); return; }
    const observer = new MutationObserver(() => {
      if (!test()) return;
      observer.disconnect();
      clearTimeout(timer);
      resolve();
    });
    observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
    const timer = setTimeout(() => { observer.disconnect(); reject(new Error('no change within ' + limit + ' ms')); }, limit);
  });
  const state = {
    mode: () => document.body.dataset.mode,
    loaded: () => !document.querySelector('iframe.viewer[data-loading]'),
  };
  window.benchInput = async (selector, done) => {
    const target = document.querySelector(selector);
    if (!target) throw new Error('nothing to click: ' + selector);
    const test = new Function('state', 'return ' + done).bind(null, state);
    const start = performance.now();
    target.click();
    await until(test);
    await nextPaint();
    return performance.now() - start;
  };
  const getState = () => fetch('/api/state', {
    cache: 'no-store', headers: { Authorization: 'Bearer ' + sessionStorage.getItem('lumeno-token') },
  });
  window.benchFetch = async () => {
    const start = performance.now();
    await (await getState()).text();
    return performance.now() - start;
  };
  window.benchState = async () => (await getState()).json();
}

const timings = new Map(); // label -> [ms]
function note(label, ms) {
  if (!timings.has(label)) timings.set(label, []);
  timings.get(label).push(ms);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
}

async function input(page, label, selector, done) {
  note(label, await page.evaluate(([s, d]) => window.benchInput(s, d), [selector, done]));
}

// The selector of the control that does `what` on the open page: a soft
// key, the title-bar OK, or an item of a soft key's menu (opened first).
async function findControl(page, what) {
  const device = (await page.evaluate(() => window.benchState())).device;
  const top = device && device.dialogs[0];
  if (!top) return null;
  const keys = top.softKeys;
  const wanted = what === 'about' ? /关于|關於|About/ : /返回|Back/;
  for (let i = 0; i < keys.length; i++) {
    if (!keys[i].popup && !keys[i].hidden && wanted.test(keys[i].caption)) return `.softkey[data-index="${i}"]`;
  }
  if (what === 'back' && top.okButton) return '.title-ok';
  for (let i = 0; i < keys.length; i++) {
    if (!keys[i].popup) continue;
    await page.click(`.softkey[data-index="${i}"]`);
    await page.waitForSelector('.menu');
    const item = await page.evaluateHandle((re) => Array.from(document.querySelectorAll('.menu .item[data-command]'))
      .find((x) => new RegExp(re).test(x.textContent)), wanted.source);
    const command = await item.evaluate((x) => x && x.dataset.command);
    if (command) return `.menu .item[data-command="${command}"]`;
    await page.keyboard.press('Escape');
    await page.waitForSelector('.menu', { state: 'detached' });
  }
  return null;
}

const emulator = await startEmulator();
const userDataDir = mkdtempSync(join(tmpdir(), 'lumeno-bench-chromium-'));
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  viewport: { width: 1000, height: 800 },
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = context.pages()[0] || (await context.newPage());
  await page.addInitScript(installTimer);
  await page.goto(emulator.url);
  await page.waitForSelector('button[data-plugin]');
  await page.fill('#date-input', DATE);
  await page.dispatchEvent('#date-input', 'change');
  const plugins = await page.$$eval('button[data-plugin]', (bs) => bs.map((b) => b.dataset.plugin));

  for (let i = 0; i < ROUNDS; i++) note('plain fetch of the state', await page.evaluate(() => window.benchFetch()));
  for (let i = 0; i < ROUNDS; i++) {
    const day = i % 2 ? '2007-10-25' : '2007-10-24';
    await input(page, 'date click', `#month-days button[data-date="${day}"]`,
                `document.querySelector('#month-days button[data-date="${day}"]').classList.contains('chosen')`);
  }
  await page.click(`#month-days button[data-date="${DATE}"]`);

  for (const plugin of plugins) {
    for (let i = 0; i < ROUNDS; i++) {
      await input(page, plugin + ': page opened with its document', `button[data-plugin="${plugin}"]`,
                  "state.mode() === 'page' && !!document.querySelector('.dialog') && state.loaded()");
      const about = await findControl(page, 'about');
      if (about) {
        await input(page, plugin + ': About box shown', about, "!!document.querySelector('.msgbox')");
        await input(page, plugin + ': About answered', '.msgbox button[data-answer="ok"]',
                    "!document.querySelector('.msgbox')");
      }
      const back = await findControl(page, 'back');
      if (!back) throw new Error(plugin + ': no way back to the calendar');
      await input(page, plugin + ': Back to the calendar', back, "state.mode() === 'calendar'");
    }
  }

  console.log(`lumeno emulator in headless chromium, ${ROUNDS} inputs of each kind (ms, click to next painted frame)`);
  console.log('input'.padEnd(52) + 'median'.padStart(8) + 'p95'.padStart(8) + 'n'.padStart(6));
  for (const [label, values] of timings) {
    const sorted = [...values].sort((a, b) => a - b);
    console.log(label.padEnd(52) + percentile(sorted, 0.5).toFixed(1).padStart(8) +
                percentile(sorted, 0.95).toFixed(1).padStart(8) + String(sorted.length).padStart(6));
  }
} finally {
  await context.close();
  rmSync(userDataDir, { recursive: true, force: true });
  await emulator.stop();
}
