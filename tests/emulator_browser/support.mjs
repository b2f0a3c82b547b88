// What the emulator's browser tests share: starting `lumeno serve` with a
// throw-away device root, Debian's chromium (never a downloaded one), and
// small steps on the emulator's page.

import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

export const LUMENO = process.env.LUMENO_BIN;
export const HOSTILE_PLUGINS = process.env.HOSTILE_PLUGINS;

// Starts `lumeno serve` (any free port unless `port`); resolves once it has
// printed its address.
export async function startEmulator(extraArgs = [], { port = 0 } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'lumeno-browser-'));
  const child = spawn(LUMENO, ['serve', '--port', String(port), ...extraArgs], {
    env: { ...process.env, XDG_DATA_HOME: home },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).once('line', resolve);
    child.once('exit', (code) => reject(new Error('lumeno serve exited with ' + code)));
  });
  const address = new URL(url);
  return {
    url,
    origin: address.origin,
    port: Number(address.port),
    token: address.searchParams.get('token'),
    async stop() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((resolve) => child.once('exit', resolve));
      }
      rmSync(home, { recursive: true, force: true });
    },
  };
}

export async function launchBrowser(options = {}) {
  const userDataDir = mkdtempSync(join(tmpdir(), 'lumeno-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    ...options,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Chooses the date on the calendar and opens the page for it.
export async function openPage(page, plugin, date) {
  await page.fill('#date-input', date);
  await page.dispatchEvent('#date-input', 'change');
  await page.click(`button[data-plugin="${plugin}"]`);
  await page.waitForSelector('body[data-mode="page"]');
}

// A GET of the emulator's API from the page itself, with the tab's token.
export async function apiGet(page, path) {
  return page.evaluate(async (p) => {
    const answer = await fetch(p, {
      headers: { Authorization: 'Bearer ' + sessionStorage.getItem('lumeno-token') },
    });
    return { status: answer.status, body: await answer.json().catch(() => null) };
  }, path);
}
