// The emulator page: the calendar and the device, both drawn from the state
// that lumeno publishes, and the input that they send back; the keyboard
// goes to the device while a page is open and to the calendar otherwise.

import { followState, getJson, hasToken, keepToken, onLink, onState, send } from './api.js';
import { Calendar } from './calendar.js';
import { Device } from './device.js';
import { ReplayPanel } from './replay.js';

// The printed address carries the access token: keep it in this tab and
// take it out of the address bar (and so out of history and bookmarks).
const address = new URL(window.location.href);
if (address.searchParams.has('token')) {
  keepToken(address.searchParams.get('token'));
  address.searchParams.delete('token');
  window.history.replaceState(null, '', address.pathname + address.search + address.hash);
}

// An input's refusal is said for a while, not for ever: the device may have
// moved on by itself since.
const errorLine = document.getElementById('input-error');
let fading = 0;
const report = (message) => {
  errorLine.textContent = message;
  clearTimeout(fading);
  if (message) fading = setTimeout(() => { errorLine.textContent = ''; }, 10000);
};
const act = (action) => { report(''); return send(action, report); };

const calendar = new Calendar({
  openPage: (plugin, date) => act({ action: 'open', plugin, ...date }),
  fetchMonth: (year, month) => getJson('/api/month?year=' + year + '&month=' + month),
});
const device = new Device(document.getElementById('screen'), act);
const replay = new ReplayPanel(getJson);

// Screen and zoom, chosen in the page.
const screenChoice = document.getElementById('screen-choice');
screenChoice.addEventListener('change', () => {
  const [width, height] = screenChoice.value.split('x').map(Number);
  act({ action: 'screen', width, height });
});
const ZOOM_KEY = 'lumeno-zoom';
function chooseZoom(choice) {
  for (const b of document.querySelectorAll('[data-zoom]')) b.setAttribute('aria-pressed', String(b.dataset.zoom === choice));
  localStorage.setItem(ZOOM_KEY, choice);
  device.setZoom(choice);
}
for (const b of document.querySelectorAll('[data-zoom]')) b.addEventListener('click', () => chooseZoom(b.dataset.zoom));
chooseZoom(localStorage.getItem(ZOOM_KEY) || '1');
window.addEventListener('resize', () => { if (device.zoomChoice === 'fit') device.setZoom('fit'); });

function renderScreenChoice(state) {
  const current = state.screen.width + 'x' + state.screen.height;
  const choices = (state.screenChoices || []).map(([w, h]) => w + 'x' + h);
  if (screenChoice.options.length !== choices.length) {
    screenChoice.replaceChildren(...choices.map((c) => {
      const option = document.createElement('option');
      option.value = option.textContent = c;
      return option;
    }));
  }
  screenChoice.value = current;
  screenChoice.disabled = state.mode !== 'calendar';
}

// The device first: a viewer's document loads in a frame of its own, and
// starts sooner the sooner it is given.
onState((state) => {
  device.render(state);
  calendar.render(state);
  renderScreenChoice(state);
  replay.render(state);
  document.body.dataset.version = String(state.version);
  document.body.dataset.mode = state.mode;
});

// Keys that no element took: the device's while a page is open, else the
// calendar's (the month grid takes its own keys first; the screen keeps the
// focus a closed page left there, and has no keys of its own then).
document.addEventListener('keydown', (e) => {
  if (e.defaultPrevented) return;
  const unclaimed = e.target === document.body || e.target === device.screen;
  const handled = device.pageOpen ? device.handleKey(e) : unclaimed && calendar.handleKey(e);
  if (handled) e.preventDefault();
});

// When the emulator is gone, the device and the calendar take no input,
// and the page says what happened and what to do.
const gone = document.getElementById('host-gone');
const LINK_TEXT = {
  stopped: 'The emulator has stopped: the device below is what it showed last. Start it again ' +
    '(scripts/lumeno) and open the address it prints; this tab reconnects by itself if it comes ' +
    'back at the same address.',
  refused: 'The emulator was restarted, with a new address: this tab no longer reaches it. ' +
    'Open the address it printed (http://127.0.0.1:PORT/?token=…).',
  busy: 'The emulator serves as many tabs as it can: close another tab of it, and this one ' +
    'connects by itself.',
};
onLink((link) => {
  const text = LINK_TEXT[link];
  gone.hidden = !text;
  gone.textContent = text || '';
  document.body.dataset.link = link;
  device.setOffline(Boolean(text));
  calendar.setOffline(Boolean(text));
  screenChoice.disabled = Boolean(text) || document.body.dataset.mode !== 'calendar';
});

if (!hasToken())
  errorLine.textContent = 'No access token: open the address that lumeno printed (http://127.0.0.1:PORT/?token=…).';
else
  followState();
