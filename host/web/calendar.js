// The calendar's side: a month as a perpetual calendar shows it (the
// Gregorian day with the lunar day, solar term or festival under it, the
// lunar year in the title), the day pages with the dates they have data for,
// and what the last page's showDay returned. While a page is open the
// calendar shows that page's date and waits, as the handheld's does.
//
// Keyboard: the arrow keys move the chosen day, Page Up and Page Down the
// month (with Shift the year), Home and End go to the month's first and last
// day, Enter opens the selected page for the chosen day.

const pad = (n, width) => String(n).padStart(width, '0');
export const dateText = (d) => pad(d.year, 4) + '-' + pad(d.month, 2) + '-' + pad(d.day, 2);

export function parseDate(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text || '');
  return m ? { year: +m[1], month: +m[2], day: +m[3] } : null;
}

const FIRST_YEAR = 1, LAST_YEAR = 9999;
const CHOSEN_KEY = 'lumeno-chosen-date';
const PAGE_KEY = 'lumeno-selected-page';

function isLeap(y) { return (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0; }
function monthLength(y, m) { return [31, isLeap(y) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1]; }
// 0 = Sunday, for any year 1..9999 (proleptic Gregorian).
function weekday(y, m, d) {
  const date = new Date(Date.UTC(2000, m - 1, d));
  date.setUTCFullYear(y);
  return date.getUTCDay();
}

// The date `days` days on (may be negative), within years 1..9999.
function addDays(d, days) {
  const date = new Date(Date.UTC(2000, d.month - 1, d.day));
  date.setUTCFullYear(d.year);
  date.setUTCDate(date.getUTCDate() + days);
  const next = { year: date.getUTCFullYear(), month: date.getUTCMonth() + 1, day: date.getUTCDate() };
  return next.year < FIRST_YEAR || next.year > LAST_YEAR ? d : next;
}

// The same day `months` months on, cut to the month's length.
function addMonths(d, months) {
  const index = d.year * 12 + (d.month - 1) + months;
  const year = Math.floor(index / 12), month = index % 12 + 1;
  if (year < FIRST_YEAR || year > LAST_YEAR) return d;
  return { year, month, day: Math.min(d.day, monthLength(year, month)) };
}

// Plain words for what showDay returned.
function resultText(r, plugins) {
  const p = (plugins || []).find((x) => x.library === r.plugin);
  const name = p ? p.name : r.plugin;
  const how = r.showDay === 1 ? 'closed with OK'
    : r.showDay === 40002 ? 'closed with Back'
      : r.showDay === 0 ? 'closed itself (it found nothing to show)'
        : r.showDay === -1 ? 'could not be shown: its dialog could not be created'
          : 'closed with command ' + r.showDay;
  return name + ' for ' + r.date + ' ' + how + ' (showDay returned ' + r.showDay + ').';
}

// A text or a state set only when it changes: setting it anew, even to the
// same value, makes the browser lay the calendar out again.
function setText(e, text) { if (e.textContent !== text) e.textContent = text; }
function setDisabled(e, disabled) { if (e.disabled !== disabled) e.disabled = disabled; }

export class Calendar {
  // openPage(library, date); fetchMonth(year, month) -> Promise of the
  // host's month view (lunar days, terms, festivals).
  constructor({ openPage, fetchMonth }) {
    this.openPage = openPage;
    this.fetchMonth = fetchMonth;
    this.months = new Map(); // "Y-M" -> month view, or a pending promise
    this.chosen = parseDate(sessionStorage.getItem(CHOSEN_KEY));
    this.selectedPage = sessionStorage.getItem(PAGE_KEY) || '';
    this.state = null;
    this.offline = false;
    const by = (id) => document.getElementById(id);
    this.el = {
      title: by('month-title'), lunarTitle: by('lunar-title'), days: by('month-days'),
      input: by('date-input'), today: by('go-today'), plugins: by('plugin-list'),
      status: by('page-status'), result: by('last-result'), nav: document.querySelectorAll('.month-bar button'),
    };
    by('prev-year').addEventListener('click', () => this.moveTo(addMonths(this.chosen, -12)));
    by('prev-month').addEventListener('click', () => this.moveTo(addMonths(this.chosen, -1)));
    by('next-month').addEventListener('click', () => this.moveTo(addMonths(this.chosen, 1)));
    by('next-year').addEventListener('click', () => this.moveTo(addMonths(this.chosen, 12)));
    this.el.today.addEventListener('click', () => this.moveTo(parseDate(this.state && this.state.today)));
    this.el.input.addEventListener('change', () => this.moveTo(parseDate(this.el.input.value)));
    this.el.days.addEventListener('keydown', (e) => this.onGridKey(e));
  }

  get busy() { return !this.state || this.state.mode !== 'calendar' || this.offline; }

  // While the emulator is gone nothing can be opened.
  setOffline(offline) {
    this.offline = offline;
    if (this.state) this.render(this.state);
  }

  moveTo(d, focusGrid = false) {
    if (!d || this.busy) return;
    this.chosen = d;
    sessionStorage.setItem(CHOSEN_KEY, dateText(d));
    this.renderMonth();
    if (focusGrid) this.focusChosen();
  }

  focusChosen() {
    const b = this.el.days.querySelector('button[tabindex="0"]');
    if (b && b !== document.activeElement) b.focus();
  }

  // Keys while no page is open, from anywhere but a text field; true when
  // the key was the calendar's.
  handleKey(e) {
    if (this.busy || e.altKey || e.ctrlKey || e.metaKey) return false;
    const d = this.chosen;
    const steps = {
      ArrowLeft: () => addDays(d, -1), ArrowRight: () => addDays(d, 1),
      ArrowUp: () => addDays(d, -7), ArrowDown: () => addDays(d, 7),
      PageUp: () => addMonths(d, e.shiftKey ? -12 : -1), PageDown: () => addMonths(d, e.shiftKey ? 12 : 1),
      Home: () => ({ ...d, day: 1 }), End: () => ({ ...d, day: monthLength(d.year, d.month) }),
    };
    if (steps[e.key]) {
      this.moveTo(steps[e.key](), true);
      return true;
    }
    if (e.key === 'Enter' && this.selectedPage) {
      this.openPage(this.selectedPage, this.chosen);
      return true;
    }
    return false;
  }

  onGridKey(e) {
    if (this.handleKey(e)) { e.preventDefault(); e.stopPropagation(); }
  }

  render(state) {
    // Most states change only the device: the calendar is drawn again only
    // when what it shows has changed.
    const shown = JSON.stringify([state.mode, state.page, state.plugins, state.lastResult, state.today,
                                  this.offline]);
    if (shown === this.shown) { this.state = state; return; }
    this.shown = shown;
    const wasBusy = this.busy;
    this.state = state;
    const page = state.mode !== 'calendar' && state.page ? parseDate(state.page.date) : null;
    if (page) this.chosen = page;
    if (!this.chosen) this.chosen = parseDate(state.today) || { year: 2007, month: 10, day: 26 };
    const plugins = state.plugins || [];
    if (!plugins.some((p) => p.library === this.selectedPage)) this.selectedPage = plugins.length ? plugins[0].library : '';
    if (page) this.selectedPage = state.page.plugin;
    this.renderPlugins(plugins);
    for (const b of [...this.el.nav, this.el.input, this.el.today]) setDisabled(b, this.busy);
    const open = page && plugins.find((p) => p.library === state.page.plugin);
    setText(this.el.status, page
      ? (open ? open.name : state.page.plugin) + ' is open for ' + state.page.date +
        '. The calendar waits until you leave the page (Back or OK).'
      : '');
    const r = state.lastResult;
    setText(this.el.result, r ? resultText(r, plugins) : '');
    this.el.result.dataset.showDay = r ? String(r.showDay) : '';
    this.renderMonth();
    if (wasBusy && !this.busy && document.activeElement === document.body) this.focusChosen();
  }

  // The list is built when the pages change; opening or leaving a page only
  // marks it.
  renderPlugins(plugins) {
    const listed = JSON.stringify(plugins);
    if (listed !== this.listed) {
      this.listed = listed;
      this.buildPlugins(plugins);
    }
    for (const b of this.el.plugins.querySelectorAll('button')) {
      setDisabled(b, this.busy);
      if (!b.dataset.plugin) continue;
      const selected = b.dataset.plugin === this.selectedPage;
      b.classList.toggle('selected', selected);
      if (selected) b.setAttribute('aria-current', 'true'); else b.removeAttribute('aria-current');
    }
  }

  buildPlugins(plugins) {
    this.el.plugins.replaceChildren();
    for (const p of plugins) {
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.type = 'button';
      b.dataset.plugin = p.library;
      b.textContent = p.name + ' ' + p.version + ' ';
      const lib = document.createElement('span');
      lib.className = 'library';
      lib.textContent = p.library;
      b.append(lib);
      b.addEventListener('click', () => {
        this.selectedPage = p.library;
        sessionStorage.setItem(PAGE_KEY, p.library);
        this.openPage(p.library, this.chosen);
      });
      li.append(b);
      if (p.dates) {
        const note = document.createElement('span');
        note.className = 'dates';
        note.dataset.dates = p.library;
        note.textContent = p.dates;
        li.append(note);
        const sample = parseDate(p.sampleDate);
        if (sample) {
          const go = document.createElement('button');
          go.type = 'button';
          go.className = 'sample';
          go.textContent = 'go to ' + p.sampleDate;
          go.addEventListener('click', () => this.moveTo(sample, true));
          li.append(go);
        }
      }
      this.el.plugins.append(li);
    }
  }

  monthView(year, month) {
    const key = year + '-' + month;
    const known = this.months.get(key);
    if (known && !(known instanceof Promise)) return known;
    if (!known && this.fetchMonth) {
      const pending = this.fetchMonth(year, month).then((view) => {
        this.months.set(key, view);
        if (this.chosen && this.chosen.year === year && this.chosen.month === month) this.renderMonth();
      }).catch(() => this.months.delete(key));
      this.months.set(key, pending);
    }
    return null;
  }

  // The month is built once per month, lunar data and today; a new chosen
  // day within it only moves the highlight, and a page opened or left only
  // marks the days (a rebuilt grid of 31 cells with their lunar texts costs
  // a whole frame's worth of style and layout).
  renderMonth() {
    const d = this.chosen;
    if (!d) return;
    const { year, month } = d;
    const view = this.monthView(year, month);
    const today = this.state && this.state.today;
    const grid = [year, month, view, today];
    const focused = this.el.days.contains(document.activeElement);
    if (!this.grid || grid.some((x, i) => x !== this.grid[i])) {
      this.grid = grid;
      this.buildMonth(year, month, view, today);
    }
    if (this.el.input.value !== dateText(d)) this.el.input.value = dateText(d);
    this.markBusy();
    this.markChosen();
    if (focused) this.focusChosen();
  }

  markBusy() {
    const busy = this.busy;
    if (this.gridBusy === busy) return;
    this.gridBusy = busy;
    for (const b of this.el.days.querySelectorAll('button.day')) {
      if (busy) b.setAttribute('aria-disabled', 'true'); else b.removeAttribute('aria-disabled');
    }
  }

  markChosen() {
    const was = this.el.days.querySelector('button.chosen');
    const next = this.el.days.querySelector('button[data-date="' + dateText(this.chosen) + '"]');
    if (was === next) return;
    if (was) {
      was.classList.remove('chosen');
      was.removeAttribute('aria-selected');
      was.tabIndex = -1;
    }
    if (next) {
      next.classList.add('chosen');
      next.setAttribute('aria-selected', 'true');
      next.tabIndex = 0;
    }
  }

  buildMonth(year, month, view, today) {
    const lunarDays = new Map(((view && view.days) || []).map((x) => [x.day, x]));
    setText(this.el.title, year + '年' + month + '月');
    setText(this.el.lunarTitle, view && view.lunarYears
      ? view.lunarYears.map((y) => y.name + ' ' + y.animal).join(' · ') : '');
    const lead = weekday(year, month, 1);
    const length = monthLength(year, month);
    const rows = [];
    let row = document.createElement('tr');
    for (let i = 0; i < lead; i++) row.append(document.createElement('td'));
    for (let day = 1; day <= length; day++) {
      const cell = document.createElement('td');
      const b = document.createElement('button');
      b.type = 'button';
      const here = { year, month, day };
      const text = dateText(here);
      b.dataset.date = text;
      b.className = 'day';
      const wd = (lead + day - 1) % 7;
      if (wd === 0 || wd === 6) b.classList.add('weekend');
      if (today === text) b.classList.add('today');
      b.tabIndex = -1;
      const number = document.createElement('span');
      number.className = 'number';
      number.textContent = String(day);
      b.append(number);
      const lunar = lunarDays.get(day);
      let label = text;
      if (lunar) {
        const under = document.createElement('span');
        under.className = 'under ' + lunar.kind;
        under.textContent = lunar.label;
        b.append(under);
        if (lunar.kind === 'festival') b.classList.add('festival');
        label += ' 农历' + lunar.lunar +
          [lunar.term, ...lunar.festivals].filter(Boolean).map((t) => ' ' + t).join('');
      }
      b.setAttribute('aria-label', label);
      b.title = label;
      b.addEventListener('click', () => this.moveTo(here));
      cell.append(b);
      row.append(cell);
      if (row.children.length === 7) { rows.push(row); row = document.createElement('tr'); }
    }
    if (row.children.length) rows.push(row);
    this.el.days.replaceChildren(...rows);
    this.gridBusy = undefined;
  }
}
