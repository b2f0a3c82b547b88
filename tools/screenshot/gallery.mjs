// The README's pictures, made in the emulator in Debian's chromium: the
// whole emulator once (calendar with its lunar days beside the device), then
// each of the seven day pages on a day with data at 240x320, and one page at
// 480x640.
//
//   node gallery.mjs LUMENO_PROGRAM DOCS_DIR
//
// Writes DOCS_DIR/emulator.png and DOCS_DIR/gallery/<page>.png. A page that
// is not in the plug-ins folder is reported and makes the tool fail.

import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { startBrowser, startEmulator } from './emulator_session.mjs';

const [lumeno, docs] = process.argv.slice(2);
if (!lumeno || !docs) {
  console.error('usage: node gallery.mjs LUMENO_PROGRAM DOCS_DIR');
  process.exit(2);
}

// Each page on a day that has data, and what a person does first to show
// what the page is for.
const PAGES = [
  { plugin: 'LM_almanac', date: '2007-10-26' },
  { plugin: 'LM_tradAlmanac', date: '2007-10-26' },
  { plugin: 'LM_pastday', date: '2007-10-26' },
  { plugin: 'LM_safeSpan', date: '2007-10-26', show: '开始计算' },
  { plugin: 'LM_bioRhythm', date: '2007-10-26' },
  { plugin: 'LM_ZoneClock', date: '2007-10-26' },
  { plugin: 'LM_natalNotes', date: '2007-10-26', show: '显示' },
];
const LARGE = { plugin: 'LM_almanac', date: '2007-10-26', screen: '480x640' };

async function openPage(page, { plugin, date, show }) {
  await page.fill('#date-input', date);
  await page.dispatchEvent('#date-input', 'change');
  await page.click(`button[data-plugin="${plugin}"]`);
  await page.waitForSelector('body[data-mode="page"] .dialog');
  if (show) {
    await page.click(`.win.button:text-is("${show}")`);
    await page.waitForTimeout(200);
  }
  await page.waitForFunction(() => !document.querySelector('iframe.viewer[data-loading]'));
  await page.waitForTimeout(300); // fonts and the frame's first paint
}

async function closePage(page) {
  // Leave by the title-bar OK when the page has one, else by its Back key.
  if (await page.locator('.title-ok').count()) await page.click('.title-ok');
  else await page.keyboard.press('F1');
  await page.waitForSelector('body[data-mode="calendar"]');
}

const emulator = await startEmulator(lumeno);
const browser = await startBrowser();
const missing = [];
try {
  mkdirSync(join(docs, 'gallery'), { recursive: true });
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.goto(emulator.url);
  await page.waitForSelector('button[data-plugin]');
  const present = new Set(await page.$$eval('button[data-plugin]', (bs) => bs.map((b) => b.dataset.plugin)));

  for (const entry of PAGES) {
    if (!present.has(entry.plugin)) { missing.push(entry.plugin); continue; }
    await openPage(page, entry);
    if (entry.plugin === 'LM_almanac') {
      await page.screenshot({ path: join(docs, 'emulator.png') });
      console.log('wrote ' + join(docs, 'emulator.png'));
    }
    const file = join(docs, 'gallery', entry.plugin + '.png');
    await page.locator('#screen').screenshot({ path: file });
    console.log('wrote ' + file);
    await closePage(page);
  }

  if (present.has(LARGE.plugin)) {
    await page.selectOption('#screen-choice', LARGE.screen);
    await page.waitForFunction(() => document.getElementById('screen').clientWidth === 480);
    await openPage(page, LARGE);
    const file = join(docs, 'gallery', LARGE.plugin + '-' + LARGE.screen + '.png');
    await page.locator('#screen').screenshot({ path: file });
    console.log('wrote ' + file);
    await closePage(page);
    await page.selectOption('#screen-choice', '240x320');
  }
} finally {
  await browser.close();
  await emulator.stop();
}
if (missing.length) {
  console.error('not in the plug-ins folder, no picture made: ' + missing.join(', '));
  process.exit(1);
}
