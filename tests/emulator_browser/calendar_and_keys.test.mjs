// The emulator as a person meets it: the month as a perpetual calendar
// shows it, year and month steps, the keyboard on the calendar and on the
// device, the calendar on an open page's date, the dates with data next to
// each page, the device disabled (and told why) when the emulator stops or
// is restarted, a narrow window, zoom and screen choice, one pushed state
// stream shared by the tabs, and viewer frames reused from one page to the
// next.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { HOSTILE_PLUGINS, apiGet, launchBrowser, openPage, startEmulator } from './support.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

const cell = (page, date) => page.locator(`#month-days button[data-date="${date}"]`);

test('the month shows lunar days, terms and festivals; keys and steps move the day', async () => {
  const emulator = await startEmulator();
  try {
    const page = await browser.context.newPage();
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_almanac"]');
    // The page list says which dates have data, and takes a person there.
    assert.equal(await page.textContent('[data-dates="LM_almanac"]'), 'dates 2003–2007');
    await page.click('li:has(button[data-plugin="LM_almanac"]) button.sample');
    assert.equal(await page.inputValue('#date-input'), '2007-10-26');

    await page.fill('#date-input', '2007-02-10');
    await page.dispatchEvent('#date-input', 'change');
    await page.waitForFunction(() => document.getElementById('lunar-title').textContent !== '');
    assert.equal(await page.textContent('#month-title'), '2007年2月');
    assert.equal(await page.textContent('#lunar-title'), '丙戌年 狗 · 丁亥年 猪');
    await cell(page, '2007-02-18').locator('.under').waitFor();
    const under = async (date) => cell(page, date).locator('.under').textContent();
    assert.equal(await under('2007-02-18'), '春节');
    assert.equal(await under('2007-02-17'), '除夕');
    assert.equal(await under('2007-02-04'), '立春');
    assert.equal(await under('2007-02-05'), '十八');
    assert.match(await cell(page, '2007-02-18').getAttribute('class'), /festival/);
    assert.match(await cell(page, '2007-02-03').getAttribute('class'), /weekend/);

    // Keys on the chosen day: arrows by day and week, Page Up/Down by month,
    // with Shift by year; the buttons step by year.
    await cell(page, '2007-02-10').click();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.inputValue('#date-input'), '2007-02-18');
    assert.ok(await cell(page, '2007-02-18').evaluate((b) => b === document.activeElement));
    await page.keyboard.press('PageDown');
    assert.equal(await page.inputValue('#date-input'), '2007-03-18');
    await page.keyboard.press('Shift+PageUp');
    assert.equal(await page.inputValue('#date-input'), '2006-03-18');
    await page.click('#next-year');
    await page.click('#next-month');
    assert.equal(await page.inputValue('#date-input'), '2007-04-18');
    // One Tab stop for the whole month.
    assert.equal(await page.locator('#month-days button[tabindex="0"]').count(), 1);

    // Enter opens the selected page for the chosen day.
    await page.click('button[data-plugin="LM_almanac"]');
    await page.waitForSelector('body[data-mode="page"]');
    await page.keyboard.press('F1');
    await page.waitForSelector('body[data-mode="calendar"]');
    await cell(page, '2007-04-20').click();
    await page.keyboard.press('Enter');
    await page.waitForSelector('body[data-mode="page"]');
    const row = page.frameLocator('iframe.viewer').locator('table tr').first().locator('td').nth(1);
    assert.equal(await row.textContent(), '2007年4月20日');
    await page.keyboard.press('F1');
    await page.waitForSelector('body[data-mode="calendar"]');
    await page.close();
  } finally {
    await emulator.stop();
  }
});

test('an open page holds the calendar on its date and the keyboard on the device', async () => {
  const emulator = await startEmulator();
  try {
    const page = await browser.context.newPage();
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_almanac"]');
    await openPage(page, 'LM_almanac', '2006-05-07');
    // A second tab, and a reload, show the page's date, not today.
    const second = await browser.context.newPage();
    await second.goto(emulator.url);
    await second.waitForSelector('body[data-mode="page"]');
    assert.equal(await second.inputValue('#date-input'), '2006-05-07');
    assert.equal(await second.getAttribute('#month-days button.chosen', 'data-date'), '2006-05-07');
    assert.equal(await second.getAttribute('#month-days button[data-date="2006-05-08"]', 'aria-disabled'), 'true');
    await second.click('#month-days button[data-date="2006-05-08"]', { force: true });
    assert.equal(await second.inputValue('#date-input'), '2006-05-07', 'clicks do not move the page');
    await second.close();
    await page.reload();
    await page.waitForSelector('body[data-mode="page"]');
    assert.equal(await page.inputValue('#date-input'), '2006-05-07');

    // F2 opens the About box, which takes the focus; Escape answers it.
    await page.click('body', { position: { x: 5, y: 5 } });
    await page.keyboard.press('F2');
    await page.waitForSelector('.msgbox button[data-answer="ok"]:focus');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.msgbox', { state: 'detached' });
    // The focus stays on the device, so the next key reaches it too.
    assert.ok(await page.evaluate(() => document.getElementById('screen').contains(document.activeElement)));
    // A click into the page's document (it fills the screen) keeps the keys
    // on the device as well.
    await page.frameLocator('iframe.viewer').locator('table td').first().click();
    await page.keyboard.press('F2');
    await page.waitForSelector('.msgbox');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.msgbox', { state: 'detached' });
    await page.frameLocator('iframe.viewer').locator('table td').first().click();
    await page.keyboard.press('F1');
    await page.waitForSelector('body[data-mode="calendar"]');
    assert.match(await page.textContent('#last-result'), /closed with Back \(showDay returned 40002\)/);
    // And back on the calendar the arrow keys move the chosen day.
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.getElementById('date-input').value === '2006-05-08');
    await page.close();
  } finally {
    await emulator.stop();
  }
});

test('a stopped or restarted emulator is said plainly and the device is disabled', async () => {
  let emulator = await startEmulator();
  try {
    const page = await browser.context.newPage();
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_almanac"]');
    const port = emulator.port;
    await emulator.stop();
    await page.waitForSelector('#host-gone:not([hidden])');
    assert.match(await page.textContent('#host-gone'), /emulator has stopped/);
    assert.equal(await page.evaluate(() => document.getElementById('screen').inert), true);
    assert.ok(await page.locator('button[data-plugin="LM_almanac"]').isDisabled());

    // Restarted on the same port: a new token, so the old tab must be told
    // to open the new address.
    emulator = await startEmulator([], { port });
    await page.waitForFunction(() => /restarted/.test(document.getElementById('host-gone').textContent), null,
                               { timeout: 15000 });
    assert.match(await page.textContent('#host-gone'), /open the address it printed/i);
    // At the new address everything works again.
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_almanac"]:not([disabled])');
    assert.equal(await page.isHidden('#host-gone'), true);
    assert.equal(await page.evaluate(() => document.getElementById('screen').inert), false);
    await page.close();
  } finally {
    await emulator.stop();
  }
});

test('zoom and screen are chosen in the page; a narrow window keeps its layout', async () => {
  const emulator = await startEmulator();
  try {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1200, height: 900 });
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_almanac"]');
    await openPage(page, 'LM_almanac', '2007-10-26');
    await page.frameLocator('iframe.viewer').locator('table').waitFor();
    const box = () => page.evaluate(() => {
      const s = document.getElementById('screen');
      return { width: s.clientWidth, height: s.clientHeight, font: getComputedStyle(s).fontSize };
    });
    assert.deepEqual(await box(), { width: 240, height: 320, font: '12px' });
    await page.click('button[data-zoom="2"]');
    assert.deepEqual(await box(), { width: 480, height: 640, font: '24px' });
    // The viewer's document is laid out at the zoom, not magnified.
    const viewerFont = () => page.frameLocator('iframe.viewer').locator('body')
      .evaluate((b) => getComputedStyle(b).fontSize);
    assert.equal(await viewerFont(), '24px');
    await page.click('button[data-zoom="fit"]');
    const fitted = await box();
    assert.ok(fitted.height <= 900 && fitted.width > 240, JSON.stringify(fitted));
    await page.click('button[data-zoom="1"]');
    assert.equal(await viewerFont(), '12px');
    await page.keyboard.press('F1');
    await page.waitForSelector('body[data-mode="calendar"]');

    // Another screen while no page is open.
    await page.selectOption('#screen-choice', '480x640');
    await page.waitForFunction(() => document.getElementById('screen').clientWidth === 480);
    assert.equal((await apiGet(page, '/api/state')).body.screen.width, 480);
    await page.selectOption('#screen-choice', '240x320');
    await page.waitForFunction(() => document.getElementById('screen').clientWidth === 240);

    // Under 650 pixels the device goes below the calendar; nothing spills.
    await page.setViewportSize({ width: 400, height: 800 });
    const narrow = await page.evaluate(() => {
      const calendar = document.querySelector('.calendar').getBoundingClientRect();
      const device = document.getElementById('screen').getBoundingClientRect();
      return { spill: document.documentElement.scrollWidth - window.innerWidth,
               below: device.top >= calendar.bottom, calendarWidth: calendar.width };
    });
    assert.deepEqual({ spill: narrow.spill, below: narrow.below }, { spill: 0, below: true });
    assert.ok(narrow.calendarWidth > 300);
    // The icon is served.
    const icon = await page.evaluate(async () => (await fetch('/favicon.ico')).status);
    assert.equal(icon, 200);
    await page.close();
  } finally {
    await emulator.stop();
  }
});

test('the tabs of a browser share one pushed stream; an input is one request; frames are reused', async () => {
  const emulator = await startEmulator(['--plugins', HOSTILE_PLUGINS]);
  try {
    // More tabs than the six connections a browser keeps to one host.
    const tabs = [];
    const requests = [];
    for (let i = 0; i < 8; i++) {
      const tab = await browser.context.newPage();
      tab.on('request', (r) => requests.push({ tab: i, path: new URL(r.url()).pathname, method: r.method() }));
      await tab.goto(emulator.url);
      await tab.waitForSelector('button[data-plugin="LM_hostile_test"]');
      tabs.push(tab);
    }
    const streams = requests.filter((r) => r.path === '/api/events');
    assert.deepEqual(streams.map((r) => r.tab), [0], 'one stream, held by the first tab');
    requests.length = 0;
    await tabs[0].waitForTimeout(2000);
    assert.deepEqual(requests, [], 'idle tabs send nothing');

    // An input is one request; the state comes to every tab.
    const page = tabs[1];
    await openPage(page, 'LM_hostile_test', '2007-10-26');
    await page.locator('iframe.viewer').waitFor();
    await page.waitForFunction(() => !document.querySelector('iframe.viewer[data-loading]'));
    await page.evaluate(() => { document.querySelector('iframe.viewer').dataset.mark = 'first'; });
    const firstLook = await page.locator('iframe.viewer').screenshot();
    for (const tab of tabs) await tab.waitForSelector('body[data-mode="page"]');
    // (A tab may fetch the lunar days of the page's month for its calendar.)
    const api = requests.filter((r) => r.path.startsWith('/api/') && r.path !== '/api/month');
    assert.deepEqual(api.map((r) => r.tab + ' ' + r.method + ' ' + r.path), ['1 POST /api/input']);

    // The holder of the stream goes: another tab takes it over.
    await tabs[0].close();
    await page.click('.softkey[data-index="0"]');
    for (const tab of tabs.slice(1)) await tab.waitForSelector('body[data-mode="calendar"]');
    assert.equal(await page.locator('iframe.viewer').count(), 0);

    // Open again: the same frame shows the new document, as it looked the
    // first time (a frame taken out of the layout may stay blank).
    await page.click('button[data-plugin="LM_hostile_test"]');
    await page.locator('iframe.viewer').waitFor();
    await page.waitForFunction(() => !document.querySelector('iframe.viewer[data-loading]'));
    assert.equal(await page.getAttribute('iframe.viewer', 'data-mark'), 'first');
    await page.waitForTimeout(200);
    assert.ok(firstLook.equals(await page.locator('iframe.viewer').screenshot()), 'the reused frame shows its document');
    assert.equal(await page.locator('iframe').count(), 2, "the viewer's frame and one loaded ahead, no more");
    await page.click('.softkey[data-index="0"]');
    for (const tab of tabs.slice(1)) await tab.waitForSelector('body[data-mode="calendar"]');
    for (const tab of tabs.slice(1)) await tab.close();
  } finally {
    await emulator.stop();
  }
});
