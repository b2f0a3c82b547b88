// What the emulator's browser benchmark and its profiler share: a lumeno
// emulator on a free port with a home of its own, Debian's chromium in
// headless mode, and the control that does a thing on the open page.

import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

export const DATE = '2007-10-26';

export async function startEmulator(lumeno) {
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

// The browser with one page, showing the emulator on the calendar at DATE.
export async function openBrowser(emulator, ...initScripts) {
  const userDataDir = mkdtempSync(join(tmpdir(), 'lumeno-bench-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1000, height: 800 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           ...(process.env.BENCH_CHROMIUM_ARGS ? process.env.BENCH_CHROMIUM_ARGS.split(' ') : [])],
  });
  const page = context.pages()[0] || (await context.newPage());
  for (const script of initScripts) await page.addInitScript(script);
  await page.goto(emulator.url);
  await page.waitForSelector('button[data-plugin]');
  await page.fill('#date-input', DATE);
  await page.dispatchEvent('#date-input', 'change');
  const plugins = await page.$$eval('button[data-plugin]', (bs) => bs.map((b) => b.dataset.plugin));
  return {
    context,
    page,
    plugins,
    async close() {
      await context.close();
      rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// The selector of the control that does `what` ('about' or 'back') on the
// open page: a soft key, the title-bar OK, or an item of a soft key's menu
// (opened first). `state()` gives the published state.
export async function findControl(page, what, state) {
  const device = (await state()).device;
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

// Runs in the page: one input from its click to the next painted frame.
export function installTimer() {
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
  // A person's click comes at any moment of the frame clock, not just after
  // a frame as the input before it ended: each timed thing starts after a
  // random part of a frame (60 Hz), so the figures are spread over the
  // whole wait for the next frame as a person's are.
  const anyMoment = () => new Promise((resolve) => setTimeout(resolve, Math.random() * 1000 / 60));
  // Each input is marked (input<N>:start, :end) for a performance trace.
  let inputs = 0;
  window.benchInput = async (selector, done) => {
    const target = document.querySelector(selector);
    if (!target) throw new Error('nothing to click: ' + selector);
    const test = new Function('state', 'return ' + done).bind(null, state);
    const id = 'input' + inputs++;
    await anyMoment();
    performance.mark(id + ':start');
    const start = performance.now();
    window.benchStart = start;
    target.click();
    await until(test);
    // Ready: the effect is in the page, before the browser lays it out and
    // waits for its frame.
    window.benchReady = performance.now() - start;
    await nextPaint();
    const ms = performance.now() - start;
    performance.mark(id + ':end');
    return ms;
  };
  // What the browser costs alone, timed the same way: a style change to the
  // next painted frame (the wait for the frame clock), and a new document in
  // a sandboxed frame, to its load and the next frame (what the viewer would
  // pay for each document if its frame were not filled in place).
  let tick = 0;
  window.benchStyleChange = async () => {
    await anyMoment();
    const start = performance.now();
    document.documentElement.dataset.benchTick = String(tick++);
    await nextPaint();
    return performance.now() - start;
  };
  let frame = null;
  window.benchFrameDocument = async () => {
    if (!frame) {
      frame = document.createElement('iframe');
      frame.setAttribute('sandbox', '');
      frame.style.cssText = 'position:fixed;right:0;bottom:0;width:240px;height:200px;border:0';
      document.body.append(frame);
      await new Promise((resolve) => { frame.onload = resolve; frame.srcdoc = '<!doctype html><p>'; });
    }
    await anyMoment();
    const start = performance.now();
    await new Promise((resolve) => {
      frame.onload = resolve;
      frame.srcdoc = '<!doctype html><html><head><meta charset="utf-8"><style>body{font:12px Tahoma,"Noto Sans CJK SC",sans-serif}</style>' +
        '</head><body><center><b>黄道吉日</b></center><table border=1><tr><td>公元</td><td>' + tick++ + '</td></tr></table></body></html>';
    });
    await nextPaint();
    return performance.now() - start;
  };
  const getState = () => fetch('/api/state', {
    cache: 'no-store', headers: { Authorization: 'Bearer ' + sessionStorage.getItem('lumeno-token') },
  });
  window.benchFetch = async () => {
    await anyMoment();
    const start = performance.now();
    await (await getState()).text();
    return performance.now() - start;
  };
  window.benchState = async () => (await getState()).json();
}

// Where a page opened, with its document, is seen; and the calendar again.
export const OPENED = "state.mode() === 'page' && !!document.querySelector('.dialog') && state.loaded()";
export const ABOUT_SHOWN = "!!document.querySelector('.msgbox')";
export const ABOUT_GONE = "!document.querySelector('.msgbox')";
export const CALENDAR = "state.mode() === 'calendar'";
