// The replay script of what a person did on the open (or last) page, as the
// emulator keeps it: shown on request, kept up to date while shown, and
// copied for a bug report or a test (`lumeno run ... --script FILE`).

export class ReplayPanel {
  constructor(getJson) {
    this.getJson = getJson;
    const by = (id) => document.getElementById(id);
    this.el = { panel: by('replay'), script: by('replay-script'), note: by('replay-note') };
    this.version = -1;
    by('replay-show').addEventListener('click', () => { this.el.panel.hidden = false; this.update(); });
    by('replay-hide').addEventListener('click', () => { this.el.panel.hidden = true; });
    by('replay-copy').addEventListener('click', () => this.copy());
  }

  // A new state: the script may have grown.
  render(state) {
    if (!this.el.panel.hidden && state.version !== this.version) this.update();
  }

  async update() {
    try {
      const replay = await this.getJson('/api/replay');
      this.version = replay.version;
      this.el.script.textContent = replay.script ||
        '# No page has been opened yet: open one and its steps appear here.\n';
      this.el.note.textContent = '';
    } catch (e) {
      this.el.note.textContent = 'The script cannot be had now: ' + e.message;
    }
  }

  async copy() {
    try {
      await navigator.clipboard.writeText(this.el.script.textContent);
      this.el.note.textContent = 'Copied. Save it as a file and run the command in its first line.';
    } catch (_) {
      getSelection().selectAllChildren(this.el.script);
      this.el.note.textContent = 'Selected: copy it with Ctrl+C.';
    }
  }
}
