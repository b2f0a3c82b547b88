// A person's steps in the browser, replayed: a page is driven in chromium
// (taps, a selection, typing, a timer left ticking and stopped, the About
// box opened by key and answered by key), the emulator's replay script is
// taken and run through `lumeno run`, and the run's final snapshot must be
// the snapshot that the browser showed.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { HOSTILE_PLUGINS, LUMENO, apiGet, launchBrowser, openPage, startEmulator } from './support.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// The words of a shell command line (plain words and single quotes).
function shellWords(line) {
  const words = [];
  const re = /'((?:[^']|'\\'')*)'|(\S+)/g;
  let m;
  while ((m = re.exec(line))) words.push(m[1] !== undefined ? m[1].replace(/'\\''/g, "'") : m[2]);
  return words;
}

// Window handles differ between two processes: number them in the order in
// which they first appear.
function withHandlesInOrder(snapshot) {
  const seen = new Map();
  const handle = (h) => {
    if (!seen.has(h)) seen.set(h, seen.size + 1);
    return seen.get(h);
  };
  const walk = (v, key) => {
    if (Array.isArray(v)) return v.map((x) => walk(x));
    if (v && typeof v === 'object') {
      const out = {};
      for (const k of Object.keys(v).sort()) out[k] = walk(v[k], k);
      return out;
    }
    return ['hwnd', 'parent', 'owner'].includes(key) && typeof v === 'number' && v !== 0 ? handle(v) : v;
  };
  return walk(snapshot);
}

test('the replay script of a page gives the snapshot that the browser showed', async () => {
  const emulator = await startEmulator(['--plugins', HOSTILE_PLUGINS]);
  const scratch = mkdtempSync(join(tmpdir(), 'lumeno-replay-'));
  try {
    const page = await browser.context.newPage();
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_controls_test"]');
    await openPage(page, 'LM_controls_test', '2007-10-26');
    const says = (id, text) => page.waitForFunction(
      ([i, t]) => document.querySelector(`.win[data-id="${i}"]`)?.textContent === t, [id, text]);

    await page.click('.win[data-id="1001"] .row[data-index="2"]');
    await says(1007, 'list=2 month=0 year=2007 edit=');
    await page.selectOption('.win[data-id="1002"] select', '1');
    await says(1007, 'list=2 month=1 year=2007 edit=');
    await page.fill('.win[data-id="1004"]', '二十八');
    await page.press('.win[data-id="1004"]', 'Tab');
    await says(1007, 'list=2 month=1 year=2007 edit=二十八');
    // The timer ticks twice or more before it is stopped.
    await page.click('.win[data-id="1005"]');
    await page.waitForFunction(() => /ticks=[2-9]/.test(document.querySelector('.win[data-id="1008"]')?.textContent));
    await page.click('.win[data-id="1005"]');
    // The About box by key, answered by key.
    await page.keyboard.press('F2');
    await page.waitForSelector('.msgbox button[data-answer="ok"]:focus');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.msgbox', { state: 'detached' });
    await page.focus('.win[data-id="1001"]');
    await page.keyboard.press('ArrowUp');
    await says(1007, 'list=1 month=1 year=2007 edit=二十八');

    // The script and the state it leads to, of one version.
    let replay, state;
    for (let i = 0; i < 20; i++) {
      replay = (await apiGet(page, '/api/replay')).body;
      state = (await apiGet(page, '/api/state')).body;
      if (replay.version === state.version) break;
    }
    assert.equal(replay.version, state.version);
    const lines = replay.script.trimEnd().split('\n');
    assert.match(lines[0], /^# lumeno run LM_controls_test --date 2007-10-26 --clock '\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}' --screen 240x320 --plugins /);
    // Focus steps come where a control took the focus; the rest are the inputs.
    const steps = lines.slice(1).filter((l) => !/^(tick|focus) /.test(l));
    assert.deepEqual(steps, ['tap 1001 2', 'select 1002 1', 'type 1004 二十八', 'click 1005', 'click 1005',
                             'softkey right', 'answer ok', 'key 1001 up']);
    assert.ok(lines.includes('focus 1004'), 'typing began with a tap on the field');
    assert.ok(lines.some((l) => /^tick \d/.test(l)), 'the time the timer ran is in the script');

    const file = join(scratch, 'replay.txt');
    writeFileSync(file, replay.script);
    const args = shellWords(lines[0].slice(2)).slice(1); // without "lumeno"
    const scriptAt = args.indexOf('--script');
    args.splice(scriptAt, 2, '--script', file);
    const run = spawnSync(LUMENO, args, { encoding: 'utf8' });
    assert.equal(run.status, 1, 'the script ends with the page open: ' + run.stderr);
    const final = run.stdout.trim().split('\n').map((l) => JSON.parse(l))
      .find((l) => l.type === 'snapshot' && l.final);
    delete final.type;
    delete final.final;
    assert.deepEqual(withHandlesInOrder(final), withHandlesInOrder(state.device));
    await page.close();
  } finally {
    rmSync(scratch, { recursive: true, force: true });
    await emulator.stop();
  }
});
