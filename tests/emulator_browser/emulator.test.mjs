// The emulator in a real browser (Debian's chromium, never a downloaded one):
// the almanac page read, its About box dismissed and Back seen on the
// calendar side; several tabs on one device; a hostile document inert; the
// access token kept in the tab and shown only to the emulator's API.

import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';
import { HOSTILE_PLUGINS, launchBrowser, openPage, startEmulator } from './support.mjs';

let browser, context;
before(async () => {
  browser = await launchBrowser();
  context = browser.context;
});
after(async () => { await browser.close(); });

test('almanac for 2007-10-26: table, About, Back gives 40002', async () => {
  const emulator = await startEmulator();
  try {
    const page = await context.newPage();
    await page.goto(emulator.url);
    assert.equal(new URL(page.url()).search, '', 'the token leaves the address bar');
    await page.waitForSelector('button[data-plugin="LM_almanac"]');
    assert.match(await page.textContent('button[data-plugin="LM_almanac"]'), /黄道吉日 1\.3/);

    await openPage(page, 'LM_almanac', '2007-10-26');
    const viewer = page.frameLocator('iframe.viewer');
    const rows = viewer.locator('table tr');
    await rows.first().waitFor();
    assert.equal(await rows.count(), 9);
    assert.deepEqual(await rows.nth(0).locator('td').allTextContents(), ['公元', '2007年10月26日']);
    assert.deepEqual(await rows.nth(2).locator('td').allTextContents(), ['忌', '出行 祈福 安葬 作灶']);
    assert.equal((await rows.nth(8).locator('td').allTextContents())[0], '彭祖百忌');
    assert.equal(await page.textContent('.taskbar .title'), '黄道吉日');
    assert.equal(await page.textContent('.softkey[data-index="0"]'), '返回');

    // A second tab opened at the printed address shows the same device; a
    // reload finds the page still open (the tab keeps its token).
    const second = await context.newPage();
    await second.goto(emulator.url);
    await second.frameLocator('iframe.viewer').locator('table').waitFor();
    await second.close();
    await page.reload();
    await page.frameLocator('iframe.viewer').locator('table').waitFor();

    await page.click('.softkey[data-index="1"]');
    await page.waitForSelector('.msgbox');
    assert.equal(await page.textContent('.msgbox-title'), '關於');
    assert.match(await page.textContent('.msgbox-text'), /^黄道吉日 V1\.3\n/);
    // The page behind the message box takes no input.
    const behind = await page.evaluate(async () => {
      const version = Number(document.body.dataset.version);
      const answer = await fetch('/api/input', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json',
                   Authorization: 'Bearer ' + sessionStorage.getItem('lumeno-token') },
        body: JSON.stringify({ action: 'softkey', index: 0, version }),
      });
      return answer.status;
    });
    assert.equal(behind, 422);
    await page.click('.msgbox button[data-answer="ok"]');
    await page.waitForSelector('.msgbox', { state: 'detached' });

    await page.click('.softkey[data-index="0"]');
    await page.waitForSelector('body[data-mode="calendar"]');
    assert.equal(await page.getAttribute('#last-result', 'data-show-day'), '40002');
    assert.equal(await page.locator('iframe.viewer').count(), 0);
    await page.close();
  } finally {
    await emulator.stop();
  }
});

test('a hostile document shows as inert markup and nothing leaves the browser', async () => {
  const emulator = await startEmulator(['--plugins', HOSTILE_PLUGINS]);
  try {
    const page = await context.newPage();
    const foreign = [];
    page.on('request', (r) => { if (!r.url().startsWith(emulator.origin)) foreign.push(r.url()); });
    // Nothing may leave even if the page failed: every foreign request is
    // stopped here and recorded.
    await page.route('**/*', (route) => {
      if (route.request().url().startsWith(emulator.origin)) return route.continue();
      return route.abort();
    });
    const dialogs = [];
    page.on('dialog', (d) => { dialogs.push(d.message()); d.dismiss(); });
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_hostile_test"]');
    await openPage(page, 'LM_hostile_test', '2007-10-26');

    // Never scripted: the sandbox allows no scripts, and the frame's own
    // policy none either.
    const frameElement = page.locator('iframe.viewer');
    assert.equal(await frameElement.getAttribute('sandbox'), 'allow-same-origin');
    const viewer = page.frameLocator('iframe.viewer');
    await viewer.locator('#headline').waitFor();
    assert.match(await viewer.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content'),
                 /^default-src 'none'; script-src 'none';/);
    assert.equal(await viewer.locator('#headline').textContent(), 'Hostile record');
    assert.equal(await viewer.locator('script, iframe, meta[http-equiv="refresh"], link, form').count(), 0);
    assert.equal(await viewer.locator('[onerror], [onmouseover], [href], [src]').count(), 0);
    await viewer.locator('p').first().hover();
    await viewer.locator('#away').click();
    await page.waitForTimeout(1500);
    assert.equal(await viewer.locator('#headline').textContent(), 'Hostile record', 'still on the document');
    // Even markup that the cleaning had missed runs nothing in the frame:
    // handlers put straight into its body stay dead.
    await page.evaluate(() => {
      const doc = document.querySelector('iframe.viewer').contentDocument;
      doc.body.insertAdjacentHTML('beforeend',
        '<img id="raw" src="x" onerror="top.document.title=\'ran\';alert(1)">' +
        '<svg onload="top.document.title=\'ran\'"></svg>' +
        '<a id="raw-link" href="javascript:top.document.title=\'ran\'">raw</a>');
    });
    await viewer.locator('#raw-link').click();
    await page.waitForTimeout(500);
    assert.notEqual(await page.title(), 'ran');
    assert.deepEqual(foreign, []);
    assert.deepEqual(dialogs, []);

    await page.click('.softkey[data-index="0"]');
    await page.waitForSelector('body[data-mode="calendar"]');
    assert.equal(await page.getAttribute('#last-result', 'data-show-day'), '40002');
    await page.close();
  } finally {
    await emulator.stop();
  }
});

test('a history event reads within the width of the screen', async () => {
  const emulator = await startEmulator();
  try {
    const page = await context.newPage();
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_pastday"]');
    await openPage(page, 'LM_pastday', '2007-10-26');
    await page.keyboard.press('Enter');
    const viewer = page.frameLocator('iframe.viewer');
    await viewer.locator('pre').waitFor();
    const fit = await viewer.locator('pre').evaluate((pre) => ({
      text: pre.textContent.length, overflow: pre.ownerDocument.scrollingElement.scrollWidth - pre.ownerDocument.scrollingElement.clientWidth,
    }));
    assert.ok(fit.text > 40, 'the event text is shown');
    assert.equal(fit.overflow, 0, 'no line runs off the right edge');
    await page.close();
  } finally {
    await emulator.stop();
  }
});

test('standard controls answer a person in the browser', async () => {
  const emulator = await startEmulator(['--plugins', HOSTILE_PLUGINS]);
  try {
    const page = await context.newPage();
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_controls_test"]');
    await openPage(page, 'LM_controls_test', '2007-10-26');
    const echo = page.locator('.win[data-id="1007"]');
    const says = async (text) => {
      await page.waitForFunction(
        (t) => document.querySelector('.win[data-id="1007"]')?.textContent === t, text);
    };
    await says('list=-1 month=0 year=2007 edit=');

    await page.click('.win[data-id="1001"] .row[data-index="2"]');
    await says('list=2 month=0 year=2007 edit=');
    assert.equal(await page.locator('.win[data-id="1001"] .row.selected').textContent(), '丙');

    await page.selectOption('.win[data-id="1002"] select', '1');
    await says('list=2 month=1 year=2007 edit=');

    await page.selectOption('.win[data-id="1003"] select', '0');
    await says('list=2 month=1 year=2006 edit=');
    await page.fill('.win[data-id="1003"] input', '1999');
    await page.press('.win[data-id="1003"] input', 'Tab');
    await says('list=2 month=1 year=1999 edit=');

    await page.fill('.win[data-id="1004"]', '二十八');
    await page.press('.win[data-id="1004"]', 'Tab');
    await says('list=2 month=1 year=1999 edit=二十八');

    await page.click('.win[data-id="1005"]');
    await page.waitForSelector('.win[data-id="1006"][aria-valuenow="75"]');

    // Up on the focused list moves the selection through the platform.
    await page.focus('.win[data-id="1001"]');
    await page.keyboard.press('ArrowUp');
    await says('list=1 month=1 year=1999 edit=二十八');

    // The page's own painting reaches the screen.
    assert.equal(await page.locator('canvas.paint').count(), 1);
    assert.equal(await echo.count(), 1);

    await page.click('.softkey[data-index="0"]');
    await page.waitForSelector('body[data-mode="calendar"]');
    assert.equal(await page.getAttribute('#last-result', 'data-show-day'), '40002');
    await page.close();
  } finally {
    await emulator.stop();
  }
});

test('the token stays in the tab and reaches no other server on 127.0.0.1', async () => {
  const emulator = await startEmulator();
  // Another server on the same address, as any local program could run.
  const seen = [];
  const other = createServer((req, res) => { seen.push(req.headers); res.end('other'); });
  await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
  try {
    const token = new URL(emulator.url).searchParams.get('token');
    const page = await context.newPage();
    const requests = [];
    page.on('request', (r) => requests.push({ url: r.url(), headers: r.headers() }));
    await page.goto(emulator.url);
    await page.waitForSelector('button[data-plugin="LM_almanac"]');
    assert.equal(page.url(), emulator.origin + '/', 'the token leaves the address bar');
    assert.equal(await page.evaluate(() => sessionStorage.getItem('lumeno-token')), token);
    assert.deepEqual(await context.cookies(), []);
    assert.equal(await page.evaluate(() => document.cookie), '');

    // Only the API requests show the token, and each of them does.
    const api = requests.filter((r) => new URL(r.url).pathname.startsWith('/api/'));
    const files = requests.filter((r) => !new URL(r.url).pathname.startsWith('/api/'));
    assert.ok(api.length > 0 && files.length > 3);
    for (const r of api) assert.equal(r.headers.authorization, 'Bearer ' + token, r.url);
    for (const r of files) {
      assert.equal(r.headers.authorization, undefined, r.url);
      assert.equal(r.headers.cookie, undefined, r.url);
    }
    assert.deepEqual(files.filter((r) => r.url.includes(token)).map((r) => r.url), [emulator.url]);

    // The other server, visited in the same browser, sees nothing of it.
    const visit = await context.newPage();
    await visit.goto('http://127.0.0.1:' + other.address().port + '/visited');
    await visit.close();
    assert.ok(seen.length >= 1);
    for (const headers of seen) {
      assert.equal(headers.cookie, undefined);
      assert.ok(!JSON.stringify(headers).includes(token));
    }

    // A tab that was never given the address has no token and no device.
    const bare = await context.newPage();
    await bare.goto(emulator.origin + '/');
    await bare.waitForFunction(() => document.getElementById('input-error').textContent !== '');
    assert.match(await bare.textContent('#input-error'), /open the address that lumeno printed/);
    assert.equal(await bare.locator('button[data-plugin]').count(), 0);
    await bare.close();
    await page.close();
  } finally {
    other.close();
    await emulator.stop();
  }
});
