// The emulator's connection to lumeno: the published state (polled, the
// server holding each poll until the state changes) and input, sent one at a
// time, each naming the state version it was made on. Every request shows
// the access token in an Authorization header; the token lives in this
// tab's session storage, never in a cookie (a cookie would go to every
// server on 127.0.0.1, whatever its port).

const TOKEN_KEY = 'lumeno-token';

let known = { version: 0 };
const listeners = [];
let inputChain = Promise.resolve();

// Keeps the token for this tab (it outlives reloads, not the tab).
export function keepToken(token) { sessionStorage.setItem(TOKEN_KEY, token); }
export function hasToken() { return Boolean(sessionStorage.getItem(TOKEN_KEY)); }

function authorized(headers = {}) {
  return Object.assign({ Authorization: 'Bearer ' + (sessionStorage.getItem(TOKEN_KEY) || '') }, headers);
}

const TOKEN_REFUSED = 'the host refused the access token: open the address that lumeno printed';

export function onState(listener) { listeners.push(listener); }
export function currentState() { return known; }

function accept(state) {
  if (!state || typeof state.version !== 'number' || state.version === known.version) return;
  known = state;
  for (const listener of listeners) listener(state);
}

export async function refresh() {
  const answer = await fetch('/api/state', { cache: 'no-store', headers: authorized() });
  if (answer.status === 401) throw new Error(TOKEN_REFUSED);
  if (answer.ok) accept(await answer.json());
}

export async function pollForever(onError) {
  for (;;) {
    try {
      const answer = await fetch('/api/state?since=' + known.version,
                                 { cache: 'no-store', headers: authorized() });
      if (answer.status === 401) throw new Error(TOKEN_REFUSED);
      if (!answer.ok) throw new Error('the host answered ' + answer.status);
      accept(await answer.json());
    } catch (e) {
      onError(e);
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
  }
}

// Queues one input; resolves to {ok, error}. Inputs go out in order, each
// after the previous one's state has arrived.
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
      result = answer.status === 401
        ? { ok: false, error: TOKEN_REFUSED }
        : await answer.json().catch(() => ({ ok: false, error: 'the host answered ' + answer.status }));
      if (answer.status === 409 && !result.error) result.error = 'the state changed';
    } catch (e) {
      result = { ok: false, error: String(e) };
    }
    if (!result.ok && onError) onError(result.error || 'refused');
    await refresh().catch(() => {});
    return result;
  };
  inputChain = inputChain.then(run, run);
  return inputChain;
}
