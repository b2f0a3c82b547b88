// The emulator's connection to lumeno: the published state, pushed by the
// host down an event stream (server-sent events over a fetch, so that the
// request can show the token), and input, sent one at a time, each naming
// the state version it was made on. Every request shows the access token in
// an Authorization header; the token lives in this tab's session storage,
// never in a cookie (a cookie would go to every server on 127.0.0.1,
// whatever its port).
//
// The tabs of one browser share one stream: a browser keeps at most six
// connections to a host, and a stream per tab would leave none for the
// page's requests from the sixth tab on. The tab that holds a lock (per
// token) reads the stream and passes each state to the others on a
// broadcast channel; when it goes, another tab takes the lock and the
// stream.

const TOKEN_KEY = 'lumeno-token';

let known = { version: 0 };
const listeners = [];
const linkListeners = [];
let inputChain = Promise.resolve();
let versionWaiters = [];

// Keeps the token for this tab (it outlives reloads, not the tab).
export function keepToken(token) { sessionStorage.setItem(TOKEN_KEY, token); }
export function hasToken() { return Boolean(sessionStorage.getItem(TOKEN_KEY)); }

function authorized(headers = {}) {
  return Object.assign({ Authorization: 'Bearer ' + (sessionStorage.getItem(TOKEN_KEY) || '') }, headers);
}

export function onState(listener) { listeners.push(listener); }
export function currentState() { return known; }

// The link to the host: 'live', 'stopped' (no answer: the emulator is not
// running) or 'refused' (it answers but not to this tab's token: it was
// restarted, with a new address), or 'busy' (it serves as many tabs as it
// may). Listeners hear every change.
let link = 'connecting';
export function onLink(listener) { linkListeners.push(listener); }
function setLink(next) {
  if (next === link) return;
  link = next;
  for (const listener of linkListeners) listener(next);
}

function accept(state) {
  if (!state || typeof state.version !== 'number' || state.version === known.version) return;
  known = state;
  for (const listener of listeners) listener(state);
  versionWaiters = versionWaiters.filter((w) => {
    if (known.version < w.version) return true;
    w.resolve();
    return false;
  });
}

export async function getJson(path) {
  const answer = await fetch(path, { cache: 'no-store', headers: authorized() });
  if (!answer.ok) throw new Error('the host answered ' + answer.status);
  return answer.json();
}

async function refresh() { accept(await getJson('/api/state')); }

// Reads an event stream until it ends; each event's data is a state.
async function readStream(answer, onState) {
  const reader = answer.body.pipeThrough(new TextDecoderStream()).getReader();
  let buffer = '';
  for (;;) {
    const { value, done } = await reader.read();
    if (done) return;
    buffer += value;
    let end;
    while ((end = buffer.indexOf('\n\n')) >= 0) {
      const event = buffer.slice(0, end);
      buffer = buffer.slice(end + 2);
      const data = event.split('\n').filter((l) => l.startsWith('data:')).map((l) => l.slice(5).trimStart()).join('\n');
      if (data) onState(JSON.parse(data));
    }
  }
}

// Reads the stream for the life of the tab, connecting again (after a pause
// that grows while the host stays away) when it breaks. `share` passes on
// what it hears.
async function readStreamForever(share) {
  let pause = 500;
  for (;;) {
    let next = 'stopped';
    try {
      const answer = await fetch('/api/events', { cache: 'no-store', headers: authorized() });
      if (answer.status === 401) {
        next = 'refused';
      } else if (answer.status === 503) {
        next = 'busy';
      } else if (answer.ok) {
        share({ link: 'live' });
        pause = 500;
        await readStream(answer, (state) => share({ state }));
      }
    } catch (_) {
      next = 'stopped';
    }
    share({ link: next });
    await new Promise((resolve) => setTimeout(resolve, pause));
    pause = Math.min(pause * 2, 5000);
  }
}

// A short name for this tab's token, to tell the tabs of one emulator from
// those of an earlier one.
async function tokenName() {
  const bytes = new TextEncoder().encode(sessionStorage.getItem(TOKEN_KEY) || '');
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Follows the pushed state for the life of the tab.
export async function followState() {
  const name = 'lumeno-state-' + (await tokenName());
  const channel = new BroadcastChannel(name);
  const hear = (message) => {
    if (message.state) accept(message.state);
    if (message.link) setLink(message.link);
  };
  let leading = false;
  channel.onmessage = (event) => {
    if (event.data.hello && leading) channel.postMessage({ state: known, link });
    else hear(event.data);
  };
  // Until the stream's holder answers, the state is fetched once.
  channel.postMessage({ hello: true });
  refresh().then(() => setLink('live')).catch((e) => {
    if (/401/.test(e.message)) setLink('refused');
  });
  navigator.locks.request(name, async () => {
    leading = true;
    await readStreamForever((message) => {
      hear(message);
      channel.postMessage(message);
    });
  });
}

// Resolves once the state of `version` (or a later one) is here, or after
// `limit` ms, when it is fetched instead.
function stateOf(version, limit = 3000) {
  if (known.version >= version) return Promise.resolve();
  return new Promise((resolve) => {
    const waiter = { version, resolve };
    versionWaiters.push(waiter);
    setTimeout(() => {
      if (!versionWaiters.includes(waiter)) return;
      versionWaiters = versionWaiters.filter((w) => w !== waiter);
      refresh().catch(() => {}).finally(resolve);
    }, limit);
  });
}

// Plain words for an input the host did not perform.
function refusal(status, error) {
  if (status === 401) return 'The emulator does not know this tab: it was restarted. Open the address it printed.';
  if (status === 409) return 'Another tab changed the device first, so this input was not performed. Look again and repeat it.';
  if (status === 503) return 'The emulator is busy or shutting down; the input was not performed.';
  return error || 'The emulator refused the input (' + status + ').';
}

// Queues one input; resolves to {ok, error}. Inputs go out in order, each
// once the state that the previous one led to has arrived.
export function send(action, onError) {
  const run = async () => {
    const body = JSON.stringify(Object.assign({}, action, { version: known.version }));
    let result;
    try {
      const answer = await fetch('/api/input', {
        method: 'POST',
        headers: authorized({ 'Content-Type': 'application/json' }),
        body,
        cache: 'no-store',
      });
      result = await answer.json().catch(() => ({ ok: false }));
      if (!answer.ok) result = { ok: false, error: refusal(answer.status, result.error) };
    } catch (e) {
      result = { ok: false, error: 'The emulator did not answer: it has stopped.' };
      setLink('stopped');
    }
    if (!result.ok && onError) onError(result.error);
    // The answer carries the state in force: drawn at once, not when the
    // stream brings it too (unless the stream already brought a later one).
    if (result.state && result.state.version > known.version) accept(result.state);
    if (result.version) await stateOf(result.version);
    return result;
  };
  inputChain = inputChain.then(run, run);
  return inputChain;
}
