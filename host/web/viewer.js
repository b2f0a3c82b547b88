// The HTML viewer: documents come from data files, so they are first made
// inert here (no scripts, refreshes, links, forms, embedded objects or
// resource addresses survive) and then shown in a frame where nothing can
// run: sandboxed without scripts, under a policy that allows no scripts and
// no network.
//
// Each frame loads, once, an empty document of ours (the policy, the style
// sheet, an empty body); every viewer document after that is put into its
// body by this page. A new document in a frame costs the browser a
// navigation and a new page (tens of milliseconds, more than a frame of the
// screen); filling the body costs a style and layout like any other change.
// For that the frame is same-origin (`allow-same-origin`) but never
// scripted (no `allow-scripts`), so nothing in it can reach this page.

const MAX_DOCUMENT = 256 * 1024;

const DROPPED_ELEMENTS = [
  'script', 'noscript', 'template', 'meta', 'base', 'link', 'iframe', 'frame', 'frameset',
  'object', 'embed', 'applet', 'form', 'input', 'button', 'select', 'textarea', 'video',
  'audio', 'source', 'track', 'portal', 'animate', 'set', 'animatemotion', 'animatetransform',
];
const URL_ATTRIBUTES = new Set([
  'href', 'src', 'srcset', 'action', 'formaction', 'xlink:href', 'background', 'poster', 'data',
  'ping', 'lowsrc', 'dynsrc', 'cite', 'longdesc', 'usemap', 'codebase', 'archive', 'manifest',
  'http-equiv', 'target', 'imagesrcset',
]);

const FRAME_POLICY = "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; form-action 'none'";
const FRAME_SANDBOX = 'allow-same-origin';

// The frame's own document, loaded once per frame.
const SHELL = '<!doctype html><html><head><meta charset="utf-8">' +
  '<meta http-equiv="Content-Security-Policy" content="' + FRAME_POLICY + '">' +
  '<style id="viewer-look"></style></head><body></body></html>';

// The body of `html`, inert, in a document with no window.
function inertBody(html) {
  const doc = new DOMParser().parseFromString(html.slice(0, MAX_DOCUMENT), 'text/html');
  for (const e of doc.querySelectorAll(DROPPED_ELEMENTS.join(','))) e.remove();
  for (const e of doc.body ? doc.body.querySelectorAll('*') : []) {
    for (const attribute of Array.from(e.attributes)) {
      const name = attribute.name.toLowerCase();
      const value = attribute.value.toLowerCase();
      if (name.startsWith('on') || URL_ATTRIBUTES.has(name) ||
          (name === 'style' && /url\s*\(|@import|expression/.test(value)))
        e.removeAttribute(attribute.name);
    }
  }
  return doc.body;
}

function viewerLook(scale) {
  return 'body{margin:' + 2 * scale + 'px;font:' + 12 * scale + 'px/1.3 Tahoma,"Noto Sans CJK SC",sans-serif;' +
    'overflow-wrap:anywhere}table{border-collapse:collapse}td{vertical-align:top}' +
    // A handheld's viewer fits its text to the screen: preformatted lines
    // keep their breaks but wrap, never run off the right edge.
    'pre{white-space:pre-wrap}';
}

// Our document in the frame, or null while it is still loading (before
// that the frame holds the browser's first, empty document).
function shellOf(frame) {
  const doc = frame.contentDocument;
  return frame.shellLoaded && doc && doc.getElementById('viewer-look') ? doc : null;
}

// Puts the frame's wanted document into its body, from the top; marked
// `data-loading` until then (tests and the benchmark wait for it).
function fill(frame) {
  const doc = shellOf(frame);
  const wanted = frame.wanted;
  if (!doc || !wanted) return;
  doc.getElementById('viewer-look').textContent = viewerLook(wanted.scale);
  // Moved over in one fragment: a document may have tens of thousands of
  // nodes at its top, too many to pass one by one.
  const body = inertBody(wanted.html);
  const content = doc.createDocumentFragment();
  while (body && body.firstChild) content.append(doc.adoptNode(body.firstChild));
  doc.body.replaceChildren(content);
  doc.documentElement.scrollTop = 0;
  doc.body.scrollTop = 0;
  delete frame.dataset.loading;
}

// A frame for viewer documents, kept out of sight until a viewer window
// takes it. The device keeps frames for reuse, and makes one ahead, so that
// a viewer finds its frame loaded. (Out of sight, not out of the layout: a
// frame that was not displayed may stay blank when shown again.) A frame
// that loads again (moved in the page) gets its document again. Keys typed
// in the frame's document (after a click into it) go to `onKey` first, so
// that the soft keys and message boxes still answer the keyboard.
export function makeViewerFrame(onKey) {
  const frame = document.createElement('iframe');
  frame.className = 'viewer-spare';
  frame.setAttribute('sandbox', FRAME_SANDBOX);
  frame.setAttribute('referrerpolicy', 'no-referrer');
  frame.setAttribute('title', 'HTML viewer');
  frame.shellLoaded = false;
  frame.wanted = null;
  frame.addEventListener('load', () => {
    frame.shellLoaded = true;
    const doc = shellOf(frame);
    if (doc) doc.addEventListener('keydown', onKey);
    fill(frame);
  });
  frame.srcdoc = SHELL;
  return frame;
}

// Shows `html` (a plug-in's document) in the frame at the device's scale.
export function showViewerDocument(frame, html, scale) {
  frame.wanted = { html, scale };
  frame.dataset.loading = 'true';
  fill(frame);
}
