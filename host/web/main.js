// The emulator page: the calendar and the device, both drawn from the state
// that lumeno publishes, and the input that they send back.

import { hasToken, keepToken, onState, pollForever, refresh, send } from './api.js';
import { Calendar } from './calendar.js';
import { Device } from './device.js';

// The printed address carries the access token: keep it in this tab and
// take it out of the address bar (and so out of history and bookmarks).
const address = new URL(window.location.href);
if (address.searchParams.has('token')) {
  keepToken(address.searchParams.get('token'));
  address.searchParams.delete('token');
  window.history.replaceState(null, '', address.pathname + address.search + address.hash);
}

const errorLine = document.getElementById('input-error');
const report = (message) => { errorLine.textContent = message; };
const act = (action) => { report(''); return send(action, report); };

const calendar = new Calendar((plugin, date) => act({ action: 'open', plugin, ...date }));
const device = new Device(document.getElementById('screen'), act);

onState((state) => {
  calendar.render(state);
  device.render(state);
  document.body.dataset.version = String(state.version);
  document.body.dataset.mode = state.mode;
});

if (!hasToken())
  report('no access token: open the address that lumeno printed');
else
  refresh().catch((e) => report(e.message)).finally(() => pollForever((e) => report('lost the host: ' + e.message)));
