// The handheld's screen, drawn from the published device state: the task bar
// with the title-bar OK, every open dialog with its windows where the layout
// puts them, the painted display list, the soft-key bar, the open pop-up
// menu and the message box. Every text from a plug-in goes in as text
// (textContent, value), never as markup; the HTML viewer's document goes to
// a sandboxed frame (viewer.js).
//
// The screen is drawn at a zoom (1x, 2x, or what fits the window) by laying
// it out at that size, never by scaling a picture: text and painting stay
// sharp. While a page is open the keyboard stays on the device: F1 and F2
// are the soft keys, Enter and Escape answer a message box, the arrow keys
// and Enter go to the focused control, a menu is walked with the arrows.

import { makeViewerFrame, showViewerDocument } from './viewer.js';

const ICONS = { error: '✖', information: 'ℹ', question: '?', warning: '!' };
const KEYS = { Enter: 'enter', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down' };
// Controls whose focus a person gives by tapping them: the device hears of it.
const FOCUS_CLASSES = new Set(['EDIT', 'LISTBOX', 'COMBOBOX']);

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

// Makes `children` the children of `parent`, in order, touching only what
// differs: an element that stays where it was is not taken out and put back
// (which would style and lay it out again, and lose its focus).
function setChildren(parent, children) {
  let at = parent.firstChild;
  for (const child of children) {
    if (child === at) { at = at.nextSibling; continue; }
    parent.insertBefore(child, at);
  }
  while (at) {
    const next = at.nextSibling;
    at.remove();
    at = next;
  }
}

export class Device {
  constructor(screen, send) {
    this.screen = screen;
    this.send = send;
    this.frames = new Map(); // hwnd -> {frame, source, scale}
    // Keys typed in a viewer's document are the device's, as on the page.
    this.frameKey = (e) => { if (!e.defaultPrevented && this.handleKey(e)) e.preventDefault(); };
    this.spareFrames = [makeViewerFrame(this.frameKey)]; // kept for the next
    // viewer: a frame loads its empty document once, ahead of the viewer
    this.layer = element('div');
    this.frameLayer = element('div');
    this.frameLayer.append(...this.spareFrames);
    this.openSubmenu = '';
    this.state = null;
    // What the last drawing made, to be used again where nothing changed:
    // key -> {look, element} for the bars, dialogs, controls, painted
    // canvases, the menu and the message box.
    this.drawn = new Map();
    this.zoomChoice = '1';
    this.zoom = 1;
    this.restoring = false;
    screen.tabIndex = -1;
    screen.append(this.layer, this.frameLayer);
  }

  // '1', '2' or 'fit'.
  setZoom(choice) {
    this.zoomChoice = choice;
    if (this.state) this.render(this.state);
  }

  // While the host is gone the device takes no input and says so.
  setOffline(offline) {
    this.screen.classList.toggle('offline', offline);
    this.screen.inert = offline;
  }

  get pageOpen() { return !!(this.state && this.state.device); }

  fitZoom(sc) {
    const side = this.screen.parentElement;
    const border = 24;
    const width = (side ? side.clientWidth : window.innerWidth) - border;
    const top = this.screen.getBoundingClientRect().top + window.scrollY;
    const height = window.innerHeight - Math.min(top, 120) - border - 16;
    const z = Math.min(width / sc.width, height / sc.height);
    return Math.max(0.5, Math.min(4, Math.floor(z * 100) / 100));
  }

  place(e, left, top, width, height) {
    const z = this.zoom;
    e.style.left = left * z + 'px';
    e.style.top = top * z + 'px';
    e.style.width = width * z + 'px';
    e.style.height = height * z + 'px';
  }

  render(state) {
    this.state = state;
    const sc = state.screen;
    this.scale = sc.scale;
    this.zoom = this.zoomChoice === 'fit' ? this.fitZoom(sc) : Number(this.zoomChoice) || 1;
    const z = this.zoom;
    // Set only when it changes: a new --z restyles everything on the screen.
    const screenLook = [sc.width, sc.height, sc.scale, z].join();
    if (screenLook !== this.screenLook) {
      this.screenLook = screenLook;
      this.screen.style.width = sc.width * z + 'px';
      this.screen.style.height = sc.height * z + 'px';
      this.screen.style.fontSize = 12 * sc.scale * z + 'px';
      this.screen.style.setProperty('--z', String(z));
      this.screen.dataset.zoom = String(z);
    }

    const kept = this.keepFocus();
    this.drawing = new Map();
    const dev = state.device;
    const dialogs = dev ? dev.dialogs : [];
    const top = dialogs[0];

    // The viewers' frames: placed, and given their documents.
    const seenFrames = new Set();
    for (let depth = 0; depth < dialogs.length; depth++) {
      const d = dialogs[dialogs.length - 1 - depth];
      for (const w of d.windows) {
        if (!w.visible || w.class !== 'DISPLAYCLASS') continue;
        seenFrames.add(w.hwnd);
        const [ox, oy] = this.clientOrigin(d);
        this.placeViewer(w, d.rect[0] + ox, d.rect[1] + oy, 10 + 2 * depth + 1);
      }
    }
    // A frame no viewer shows any more is hidden where it is: at another
    // size its old document would be laid out again for nothing.
    for (const [hwnd, entry] of this.frames) {
      if (seenFrames.has(hwnd)) continue;
      // Keys must not stay in a frame nobody sees.
      if (document.activeElement === entry.frame) entry.frame.blur();
      entry.frame.className = 'viewer-spare';
      delete entry.frame.dataset.hwnd;
      this.spareFrames.push(entry.frame);
      this.frames.delete(hwnd);
    }

    const parts = [];
    const title = top ? top.title : 'Lumeno';
    parts.push(this.reuse('taskbar', JSON.stringify([title, !!(top && top.okButton), sc, z]), () => {
      const bar = element('div', 'taskbar');
      this.place(bar, 0, 0, sc.width, sc.taskBar);
      bar.append(element('span', 'start', '⊞'), element('span', 'title', title));
      if (top && top.okButton) {
        const ok = element('button', 'title-ok', 'ok');
        ok.type = 'button';
        ok.dataset.testid = 'title-ok';
        ok.dataset.focusKey = 'title-ok';
        ok.addEventListener('click', () => this.send({ action: 'ok' }));
        bar.append(ok);
      }
      return bar;
    }));

    if (!dialogs.length) {
      parts.push(this.reuse('home', JSON.stringify([state.mode, state.today, sc, z]), () => {
        const home = element('div', 'home');
        this.place(home, 0, sc.taskBar, sc.width, sc.height - sc.taskBar - sc.menuBar);
        home.append(element('div', '', state.mode === 'page' ? '…' : 'Lumeno'),
                    element('div', '', state.mode === 'page' ? '' : state.today));
        return home;
      }));
    }

    for (let depth = 0; depth < dialogs.length; depth++) {
      const d = dialogs[dialogs.length - 1 - depth];
      parts.push(this.renderDialog(d, 10 + 2 * depth, d === top));
    }

    parts.push(this.renderSoftKeys(top, sc));
    if (dev && dev.menu) parts.push(...this.renderMenu(dev.menu, top, sc)); else this.openSubmenu = '';
    if (dev && dev.messageBox) parts.push(...this.renderMessageBox(dev.messageBox, sc));
    setChildren(this.layer, parts);
    this.drawn = this.drawing;
    this.restoreFocus(kept);
  }

  // The element drawn for `key` last time when its look has not changed,
  // else a new one from make(). Keeping elements keeps the cost of a state
  // that changed one control to that control (a list of 200 years is not
  // built again), and keeps what a person is typing.
  reuse(key, look, make) {
    const last = this.drawn.get(key);
    const e = last && last.look === look ? last.element : make();
    this.drawing.set(key, { look, element: e });
    return e;
  }

  keepFocus() {
    const active = document.activeElement;
    if (!active || !this.screen.contains(active)) return null;
    const kept = { key: active === this.screen ? 'screen' : active.dataset.focusKey };
    if ('value' in active && active.tagName !== 'SELECT' && active.tagName !== 'BUTTON') {
      kept.value = active.value;
      kept.dirty = active.value !== active.dataset.serverText;
      kept.start = active.selectionStart;
      kept.end = active.selectionEnd;
    }
    return kept;
  }

  // Focus goes back where it was; with nothing to go back to while a page is
  // open, it goes to the message box, else to the control that has the
  // device's focus, else to the screen, so that keys keep reaching the device.
  restoreFocus(kept) {
    const find = (key) => key && this.layer.querySelector('[data-focus-key="' + CSS.escape(key) + '"]');
    let e = kept && kept.key !== 'screen' ? find(kept.key) : null;
    const box = this.layer.querySelector('.msgbox');
    if (box && (!e || !box.contains(e))) e = box.querySelector('button');
    const lost = !document.activeElement || document.activeElement === document.body;
    if (!e && !kept && !lost) return;
    if (!e && this.pageOpen) {
      const focused = this.focusedWindow();
      e = focused ? find(String(focused.hwnd)) : null;
    }
    if (!e && !this.pageOpen && !kept) return;
    // Still focused where it was drawn last time: focusing again would only
    // force a layout.
    if ((e && !e.disabled ? e : this.screen) === document.activeElement) return;
    this.restoring = true;
    try {
      if (e && !e.disabled) {
        if (kept && kept.dirty && 'value' in e) e.value = kept.value;
        e.focus({ preventScroll: true });
        if (kept && kept.start !== undefined && e.setSelectionRange) {
          try { e.setSelectionRange(kept.start, kept.end); } catch (_) { /* not a text field */ }
        }
      } else {
        this.screen.focus({ preventScroll: true });
      }
    } finally {
      this.restoring = false;
    }
  }

  // The window of the topmost dialog that has the device's keyboard focus.
  focusedWindow() {
    const top = this.state && this.state.device && this.state.device.dialogs[0];
    return top ? top.windows.find((w) => w.focused && w.visible) : null;
  }

  // Keys while a page is open; true when the key was the device's.
  handleKey(e) {
    const dev = this.state && this.state.device;
    if (!dev || e.altKey || e.ctrlKey || e.metaKey) return false;
    const top = dev.dialogs[0];
    if (e.key === 'F1' || e.key === 'F2') {
      const index = e.key === 'F1' ? 0 : 1;
      const key = top && top.softKeys[index];
      if (key && !key.hidden && !dev.messageBox) {
        // Text typed into a field goes to the device first, as a tap on the
        // soft key would send it by taking the focus away.
        const active = document.activeElement;
        if (active && this.layer.contains(active) && /^(INPUT|TEXTAREA)$/.test(active.tagName)) active.blur();
        this.send({ action: 'softkey', index });
      }
      return true;
    }
    if (dev.messageBox) {
      if (e.key === 'Enter' && !(e.target instanceof HTMLButtonElement && this.layer.contains(e.target))) {
        this.send({ action: 'answer', ok: true });
        return true;
      }
      if (e.key === 'Escape') {
        this.send({ action: 'answer', ok: !dev.messageBox.buttons.includes('cancel') });
        return true;
      }
      return false;
    }
    if (dev.menu) return this.menuKey(e);
    // Keys that no control took go to the control with the device's focus.
    const target = e.target;
    if (KEYS[e.key] && (target === this.screen || target === document.body)) {
      const focused = this.focusedWindow();
      if (focused && (focused.class === 'LISTBOX' || focused.class === 'EDIT')) {
        this.send({ action: 'key', id: focused.id, key: KEYS[e.key] });
        return true;
      }
    }
    return false;
  }

  menuKey(e) {
    if (e.key === 'Escape') {
      this.send({ action: 'escape' });
      return true;
    }
    const active = document.activeElement;
    const item = active && active.closest ? active.closest('.menu .item') : null;
    const box = item ? item.parentElement : this.layer.querySelector('.menu');
    if (!box) return false;
    const items = Array.from(box.children).filter((x) => x.classList.contains('item'));
    const at = items.indexOf(item);
    const move = (step) => {
      if (!items.length) return;
      const next = items[(at + step + items.length) % items.length] || items[0];
      next.focus();
    };
    if (e.key === 'ArrowDown') { move(at < 0 ? 0 : 1); return true; }
    if (e.key === 'ArrowUp') { move(at < 0 ? 0 : -1); return true; }
    if ((e.key === 'Enter' || e.key === ' ' || e.key === 'ArrowRight') && item) {
      if (e.key !== 'ArrowRight' || item.dataset.submenu) item.click();
      return true;
    }
    if (e.key === 'ArrowLeft' && this.openSubmenu) {
      this.openSubmenu = this.openSubmenu.slice(0, this.openSubmenu.lastIndexOf('/'));
      this.render(this.state);
      return true;
    }
    return false;
  }

  // Where a dialog's client area sits in it: inside its border, below its
  // caption, for a dialog with a frame.
  clientOrigin(d) {
    const [l, t, r, b] = d.rect;
    const [, , cw, ch] = d.client;
    const ox = Math.max(0, Math.floor((r - l - cw) / 2));
    const oy = Math.max(0, b - t - ch - ox);
    return [ox, oy];
  }

  renderDialog(d, z, topmost) {
    const [l, t, r, b] = d.rect;
    const [, , cw, ch] = d.client;
    const [ox, oy] = this.clientOrigin(d);
    const box = this.reuse('dialog:' + d.hwnd, JSON.stringify([d.rect, d.client, z, topmost, this.zoom]), () => {
      const e = element('div', 'dialog');
      this.place(e, l, t, r - l, b - t);
      e.style.zIndex = String(z);
      if (!topmost) e.classList.add('inactive');
      if (ox || oy) e.classList.add('framed');
      const client = element('div', 'client');
      this.place(client, ox, oy, cw, ch);
      e.append(client);
      return e;
    });
    const inside = [];
    if (d.paint && d.paint.length) {
      const look = JSON.stringify([d.paint, cw, ch, this.zoom, this.scale, window.devicePixelRatio]);
      inside.push(this.reuse('paint:' + d.hwnd, look, () => this.paintCanvas(d.paint, cw, ch)));
    }
    for (const w of d.windows) {
      if (!w.visible || w.class === 'DISPLAYCLASS') continue;
      const look = JSON.stringify([w, topmost, this.zoom, this.scale]);
      const e = this.reuse(w.hwnd, look, () => this.controlElement(w, topmost));
      if (e) inside.push(e);
    }
    setChildren(box.firstChild, inside);
    return box;
  }

  // A control's element, placed, with what every control has.
  controlElement(w, topmost) {
    const e = this.control(w, topmost);
    if (!e) return null;
    const [wl, wt, wr, wb] = w.rect;
    this.place(e, wl, wt, wr - wl, wb - wt);
    e.classList.add('win');
    e.dataset.hwnd = String(w.hwnd);
    e.dataset.id = String(w.id);
    if (!e.dataset.focusKey) e.dataset.focusKey = String(w.hwnd);
    if (!w.enabled && 'disabled' in e) e.disabled = true;
    if (FOCUS_CLASSES.has(w.class) && topmost) {
      e.addEventListener('focusin', () => {
        const focused = this.focusedWindow();
        if (!this.restoring && (!focused || focused.hwnd !== w.hwnd)) this.send({ action: 'focus', id: w.id });
      });
    }
    return e;
  }

  placeViewer(w, originX, originY, z) {
    let entry = this.frames.get(w.hwnd);
    if (!entry) {
      const frame = this.spareFrames.pop() || makeViewerFrame(this.frameKey);
      frame.className = 'viewer';
      entry = { frame, source: null };
      frame.dataset.hwnd = String(w.hwnd);
      this.frames.set(w.hwnd, entry);
      if (!frame.isConnected) this.frameLayer.append(frame);
      // One ahead for a second viewer, loading while this one is read.
      if (this.spareFrames.length === 0) {
        const spare = makeViewerFrame(this.frameKey);
        this.spareFrames.push(spare);
        this.frameLayer.append(spare);
      }
    }
    const [wl, wt, wr, wb] = w.rect;
    const where = [originX + wl, originY + wt, wr - wl, wb - wt, z, this.zoom].join();
    if (entry.frame.dataset.where !== where) {
      entry.frame.dataset.where = where;
      this.place(entry.frame, originX + wl, originY + wt, wr - wl, wb - wt);
      entry.frame.style.zIndex = String(z);
    }
    const source = w.html || '';
    const scale = this.scale * this.zoom;
    if (entry.source !== source || entry.scale !== scale) {
      entry.source = source;
      entry.scale = scale;
      showViewerDocument(entry.frame, source, scale);
    }
  }

  paintCanvas(ops, width, height) {
    const z = this.zoom, ratio = z * (window.devicePixelRatio || 1);
    const canvas = element('canvas', 'paint');
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    canvas.style.width = width * z + 'px';
    canvas.style.height = height * z + 'px';
    const g = canvas.getContext('2d');
    g.scale(ratio, ratio);
    g.textBaseline = 'middle';
    g.font = 12 * this.scale + 'px Tahoma, "Noto Sans CJK SC", sans-serif';
    for (const op of ops) {
      const [l, t, r, b] = op.rect;
      if (op.op === 'rectangle' || op.op === 'fill') {
        g.fillStyle = op.fill;
        g.fillRect(l, t, r - l, b - t);
        if (op.op === 'rectangle') {
          g.strokeStyle = op.outline;
          g.lineWidth = 1;
          g.strokeRect(l + 0.5, t + 0.5, r - l - 1, b - t - 1);
        }
      } else if (op.op === 'text') {
        g.fillStyle = op.color;
        const centred = (op.format & 1) !== 0, right = (op.format & 2) !== 0;
        g.textAlign = centred ? 'center' : right ? 'right' : 'left';
        const x = centred ? (l + r) / 2 : right ? r : l;
        const y = (op.format & 4) !== 0 ? (t + b) / 2 : t + 6 * this.scale;
        g.save();
        g.beginPath();
        g.rect(l, t, r - l, b - t);
        g.clip();
        g.fillText(op.text, x, y);
        g.restore();
      }
    }
    return canvas;
  }

  control(w, topmost) {
    const send = this.send;
    switch (w.class) {
      case 'STATIC': {
        const e = element('div', 'static', w.text);
        e.style.textAlign = w.align || 'left';
        return e;
      }
      case 'BUTTON': {
        const e = element('button', 'button', w.text);
        e.type = 'button';
        e.addEventListener('click', () => send({ action: 'click', id: w.id }));
        return e;
      }
      case 'EDIT': return this.editField(w, w.multiLine ? 'textarea' : 'input', 'edit');
      case 'LISTBOX': return this.listBox(w);
      case 'COMBOBOX': return this.comboBox(w);
      case 'msctls_progress32': {
        const e = element('div', 'progress');
        const bar = element('div', 'bar');
        const [low, high] = w.range || [0, 100];
        const part = high > low ? (w.position - low) / (high - low) : 0;
        bar.style.width = Math.max(0, Math.min(1, part)) * 100 + '%';
        e.append(bar);
        e.setAttribute('role', 'progressbar');
        e.setAttribute('aria-valuenow', String(w.position));
        return e;
      }
      default:
        return topmost ? element('div', 'unknown', w.class) : null;
    }
  }

  editField(w, tag, className) {
    const e = element(tag, className);
    if (tag === 'input') e.type = 'text';
    e.value = w.text;
    e.dataset.serverText = w.text;
    e.readOnly = !!w.readOnly;
    e.spellcheck = false;
    const typed = () => {
      if (e.value === e.dataset.serverText || e.value === e.dataset.sent) return;
      e.dataset.sent = e.value;
      this.send({ action: 'type', id: w.id, text: e.value });
    };
    e.addEventListener('change', typed);
    if (tag === 'input') {
      e.addEventListener('keydown', (ev) => {
        if (ev.key !== 'Enter') return;
        ev.preventDefault();
        ev.stopPropagation();
        typed();
        this.send({ action: 'key', id: w.id, key: 'enter' });
      });
    }
    return e;
  }

  listBox(w) {
    const e = element('div', 'listbox');
    e.tabIndex = 0;
    e.setAttribute('role', 'listbox');
    const rowHeight = (w.rowHeight || 14 * this.scale) * this.zoom;
    const items = w.items || [];
    for (let i = w.topIndex || 0; i < items.length; i++) {
      const row = element('div', 'row', items[i]);
      row.style.height = rowHeight + 'px';
      row.style.lineHeight = rowHeight + 'px';
      row.dataset.index = String(i);
      row.setAttribute('role', 'option');
      if (i === w.selection) { row.classList.add('selected'); row.setAttribute('aria-selected', 'true'); }
      e.append(row);
    }
    e.addEventListener('click', (ev) => {
      const row = ev.target.closest('.row');
      this.send({ action: 'tap', id: w.id, index: row ? Number(row.dataset.index) : -1 });
    });
    e.addEventListener('keydown', (ev) => {
      const key = KEYS[ev.key];
      if (!key) return;
      ev.preventDefault();
      ev.stopPropagation();
      this.send({ action: 'key', id: w.id, key });
    });
    return e;
  }

  comboBox(w) {
    const e = element('div', 'combo');
    const rowHeight = Math.min(w.rect[3] - w.rect[1], 18 * this.scale) * this.zoom;
    const select = element('select');
    select.dataset.hwnd = String(w.hwnd) + ':list';
    select.dataset.focusKey = String(w.hwnd) + ':list';
    (w.items || []).forEach((text, i) => {
      const option = element('option', '', text);
      option.value = String(i);
      select.append(option);
    });
    select.selectedIndex = typeof w.selection === 'number' ? w.selection : -1;
    select.addEventListener('change', () => {
      this.send({ action: 'select', id: w.id, index: select.selectedIndex });
    });
    select.addEventListener('keydown', (ev) => { if (KEYS[ev.key]) ev.stopPropagation(); });
    if (w.editable) {
      e.classList.add('editable');
      const edit = this.editField(w, 'input', 'combo-edit');
      edit.dataset.focusKey = String(w.hwnd) + ':edit';
      e.append(edit);
    }
    e.append(select);
    e.style.maxHeight = rowHeight + 'px';
    requestAnimationFrame(() => { e.style.height = rowHeight + 'px'; });
    if (!w.enabled) select.disabled = true;
    return e;
  }

  renderSoftKeys(top, sc) {
    const keys = top ? top.softKeys : [];
    return this.reuse('softkeys', JSON.stringify([keys, sc, this.zoom]), () => {
      const bar = element('div', 'softkeys');
      this.place(bar, 0, sc.height - sc.menuBar, sc.width, sc.menuBar);
      keys.forEach((k, index) => {
        const b = element('button', 'softkey', k.hidden ? '' : k.caption + (k.popup ? ' ▴' : ''));
        b.type = 'button';
        b.dataset.index = String(index);
        b.dataset.focusKey = 'softkey:' + index;
        b.title = index === 0 ? 'F1' : 'F2';
        b.disabled = k.hidden;
        b.addEventListener('click', () => this.send({ action: 'softkey', index }));
        bar.append(b);
      });
      return bar;
    });
  }

  // The open menu and what catches a click beside it.
  renderMenu(menu, top, sc) {
    const catcher = this.reuse('menu-catcher', '', () => {
      const e = element('div', 'menu-catcher');
      e.addEventListener('click', () => this.send({ action: 'escape' }));
      return e;
    });
    const keys = top ? top.softKeys : [];
    const box = this.reuse('menu', JSON.stringify([menu, keys, this.openSubmenu, sc, this.zoom]), () => {
      const popups = keys.map((k, i) => (k.popup ? i : -1)).filter((i) => i >= 0);
      const right = popups.length === 1 && popups[0] === 1;
      const e = this.menuBox(menu.items, '');
      e.style.bottom = sc.menuBar * this.zoom + 'px';
      e.style[right ? 'right' : 'left'] = '0px';
      return e;
    });
    return [catcher, box];
  }

  menuBox(items, path) {
    const box = element('div', 'menu');
    box.setAttribute('role', 'menu');
    items.forEach((item, i) => {
      if (item.separator) { box.append(element('div', 'separator')); return; }
      const here = path + '/' + i;
      const row = element('div', 'item');
      row.setAttribute('role', 'menuitem');
      row.tabIndex = -1;
      row.dataset.focusKey = 'menu:' + here;
      row.append(element('span', 'check', item.checked ? '✓' : ''), element('span', 'label', item.text));
      if (item.greyed) { row.classList.add('greyed'); row.setAttribute('aria-disabled', 'true'); }
      if (item.items) {
        row.dataset.submenu = 'true';
        row.setAttribute('aria-haspopup', 'menu');
        row.append(element('span', 'arrow', '▸'));
        row.style.position = 'relative';
        if (this.openSubmenu.startsWith(here)) {
          const sub = this.menuBox(item.items, here);
          sub.style.bottom = '0px';
          sub.style.left = '40%';
          row.append(sub);
        }
      } else {
        row.dataset.command = String(item.command);
      }
      row.addEventListener('click', (ev) => {
        ev.stopPropagation();
        if (item.greyed) return;
        if (item.items) {
          this.openSubmenu = this.openSubmenu.startsWith(here) ? path : here;
          this.render(this.state);
          const first = this.layer.querySelector('[data-focus-key^="menu:' + here + '/"]');
          if (first && this.openSubmenu === here) first.focus();
        } else {
          this.send({ action: 'menu', command: item.command });
        }
      });
      box.append(row);
    });
    return box;
  }

  // The message box and the shade that keeps clicks from what is under it.
  renderMessageBox(m, sc) {
    const shade = this.reuse('modal-shade', '', () => element('div', 'modal-shade'));
    const box = this.reuse('msgbox', JSON.stringify([m, sc, this.zoom]), () => {
      const e = element('div', 'msgbox');
      e.setAttribute('role', 'alertdialog');
      e.setAttribute('aria-modal', 'true');
      const title = element('div', 'msgbox-title', m.title);
      title.id = 'msgbox-title';
      e.setAttribute('aria-labelledby', 'msgbox-title');
      e.append(title);
      const body = element('div', 'msgbox-body');
      if (ICONS[m.icon]) body.append(element('span', 'msgbox-icon', ICONS[m.icon]));
      body.append(element('div', 'msgbox-text', m.text.replace(/\r\n/g, '\n')));
      e.append(body);
      const buttons = element('div', 'msgbox-buttons');
      for (const answer of m.buttons) {
        const b = element('button', '', answer === 'ok' ? 'OK' : 'Cancel');
        b.type = 'button';
        b.dataset.answer = answer;
        b.dataset.focusKey = 'answer:' + answer;
        b.addEventListener('click', () => this.send({ action: 'answer', ok: answer === 'ok' }));
        buttons.append(b);
      }
      e.append(buttons);
      e.style.top = Math.round(sc.height * 0.25 * this.zoom) + 'px';
      return e;
    });
    return [shade, box];
  }
}
