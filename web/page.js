// The offline page's script: the form and the address. Every text, list, menu, limit, rule, figure
// and answer comes from the calculator's model (web/page_api.cpp, compiled to WebAssembly) as JSON;
// this script only shows it, hands it the user's changes, and keeps the address in step.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  let engine = null;
  let facts = null;  // what never changes while the page is open (dn_facts)
  let state = null;
  let freeTexts = { site: '', customer: '', notes: '' };
  let fileName = '';

  // --- the engine ---------------------------------------------------------------------------
  const call = (name, args = [], types = null, ret = 'string') =>
    engine.ccall(name, ret, types || args.map((a) => (typeof a === 'string' ? 'string' : 'number')), args);
  // A function whose answer is a JSON text.
  const ask = (name, args = [], types = null) => JSON.parse(call(name, args, types));
  const text = (key) => (state && state.text[key]) || '';
  // A text in the engine's memory as UTF-8, for f(address, length): every character kept, a NUL too.
  function withBytes(s, f) {
    const bytes = encoder.encode(s);
    const at = engine._malloc(bytes.length + 1);
    try {
      engine.HEAPU8.set(bytes, at);
      return f(at, bytes.length);
    } finally {
      engine._free(at);
    }
  }

  // --- a JSON text handed over, as the programs' reader hands it ------------------------------
  // A number as written in a JSON text, where the browser tells (JSON.parse source text access).
  class JsonNumber {
    constructor(value, source) {
      this.value = value;
      this.source = source === undefined ? String(value) : source;
    }
  }
  function reviver(key, value, context) {
    if (typeof value !== 'number') return value;
    return new JsonNumber(value, context && typeof context.source === 'string' ? context.source : undefined);
  }
  function kindOf(v) {
    const kinds = facts.reading.kinds;
    if (v === null) return kinds.null;
    if (typeof v === 'boolean') return kinds.boolean;
    if (v instanceof JsonNumber) return kinds.number;
    if (typeof v === 'string') return kinds.string;
    return Array.isArray(v) ? kinds.array : kinds.object;
  }
  function isContainer(v) {
    return v !== null && typeof v === 'object' && !(v instanceof JsonNumber);
  }
  function depthOf(v, limit) {
    if (!isContainer(v)) return 0;
    let deepest = 0;
    for (const inner of Object.values(v)) {
      deepest = Math.max(deepest, 1 + depthOf(inner, limit - 1));
      if (deepest > limit) break;
    }
    return deepest;
  }
  function finite(v) {
    if (v instanceof JsonNumber) return Number.isFinite(v.value);
    if (!isContainer(v)) return true;
    return Object.values(v).every(finite);
  }
  // Half of a surrogate pair alone ("\ud800") is no character: the programs' reader refuses the text.
  const loneSurrogate = /[\uD800-\uDFFF]/u;
  function whole(v) {
    if (typeof v === 'string') return !loneSurrogate.test(v);
    if (!isContainer(v)) return true;
    return Object.entries(v).every(([key, inner]) => !loneSurrogate.test(key) && whole(inner));
  }
  // Where the first half of a surrogate pair stands alone, written as an escape or as itself.
  function loneSurrogateAt(source) {
    for (let i = 0; i < source.length; ++i) {
      const c = source.charCodeAt(i);
      if (c >= 0xD800 && c <= 0xDFFF) {
        if (c <= 0xDBFF && i + 1 < source.length && (source.charCodeAt(i + 1) & 0xFC00) === 0xDC00) ++i;
        else return i;
      } else if (source[i] === '\\') {
        const escape = /^u[dD][89a-fA-F][0-9a-fA-F]{2}/.test(source.slice(i + 1, i + 6));
        if (!escape) {
          ++i;  // any other escape, a backslash included
          continue;
        }
        const high = /^u[dD][89abAB]/.test(source.slice(i + 1, i + 4));
        if (high && /^\\u[dD][c-fC-F][0-9a-fA-F]{2}$/.test(source.slice(i + 6, i + 12))) i += 11;
        else return i;
      }
    }
    return source.length;
  }
  // Where JSON.parse stopped, as its message tells; the whole text when it does not.
  function errorAt(error, source) {
    const position = /position (\d+)/.exec(String(error && error.message));
    return position ? Math.min(Number(position[1]), source.length) : source.length;
  }
  const lineAt = (source, at) => source.slice(0, at).split('\n').length;
  // A text that is no JSON: the engine is handed the text up to where the reading stopped (all of
  // it where that is its first token), and the line there.
  function refuse(source, at) {
    const first = source.search(/[^ \t\r\n]/);
    const read = at > (first < 0 ? source.length : first) ? source.slice(0, at + 1) : source;
    withBytes(read, (bytes, length) => engine._dn_doc_refused(bytes, length, lineAt(source, at)));
  }
  function handValue(place, entry, key, v) {
    const kind = kindOf(v);
    const kinds = facts.reading.kinds;
    const number = kind === kinds.number ? v.value : kind === kinds.boolean ? (v ? 1 : 0) : 0;
    const written = kind === kinds.number ? v.source : kind === kinds.string ? v : '';
    withBytes(key, (keyAt, keyLength) => withBytes(written, (textAt, textLength) =>
      engine._dn_doc_value(place, entry, keyAt, keyLength, kind, number, textAt, textLength,
        kind === kinds.array ? v.length : 0)));
  }
  // The text parsed by the browser and handed to the engine value by value, as the programs'
  // own reader hands it: the top object's members, the channel list's entries and theirs.
  function handDocument(source) {
    const { places, maxDepth } = facts.reading;
    const kinds = facts.reading.kinds;
    let root;
    try {
      root = JSON.parse(source, reviver);
    } catch (error) {
      refuse(source, errorAt(error, source));
      return;
    }
    if (!whole(root)) {
      refuse(source, loneSurrogateAt(source));
      return;
    }
    // A number beyond what a double holds (1e400).
    call('dn_doc_begin', [finite(root) ? 0 : 1, kindOf(root), depthOf(root, maxDepth + 1)]);
    if (kindOf(root) !== kinds.object) return;
    for (const [key, v] of Object.entries(root)) handValue(places.top, -1, key, v);
    const list = root.channel;
    if (!Array.isArray(list)) return;
    list.forEach((entry, i) => {
      handValue(places.entry, i, '', entry);
      if (kindOf(entry) !== kinds.object) return;
      for (const [key, v] of Object.entries(entry)) {
        handValue(places.member, i, key, v);
        // A camera's members, as the member just handed holds them.
        if (kindOf(v) === kinds.object)
          for (const [inner, value] of Object.entries(v)) handValue(places.nested, i, inner, value);
      }
    });
  }
  // Bytes that are no UTF-8 are no JSON either: the programs' reader stops at the first of them.
  function handBytes(bytes) {
    const strict = new TextDecoder('utf-8', { fatal: true });
    const lenient = new TextDecoder('utf-8');
    let source;
    try {
      source = strict.decode(bytes);
    } catch (error) {
      // No sequence spans a line end, so the first line that does not decode holds the byte.
      let start = 0;
      let at = 0;
      for (;;) {
        const end = bytes.indexOf(10, start) < 0 ? bytes.length : bytes.indexOf(10, start);
        const line = bytes.subarray(start, end);
        try {
          at += strict.decode(line).length + 1;
          start = end + 1;
        } catch (bad) {
          at += Math.max(0, lenient.decode(line).indexOf('\uFFFD'));
          break;
        }
      }
      refuse(lenient.decode(bytes), at);
      return;
    }
    handDocument(source);
  }

  // --- showing the state -----------------------------------------------------------------------
  function option(value, label, selected, enabled = true) {
    const o = document.createElement('option');
    o.value = String(value);
    o.textContent = label;
    o.selected = selected;
    o.disabled = !enabled;
    return o;
  }
  function fillSelect(select, options) {
    select.replaceChildren(...options);
  }
  function setText(id, value) {
    const el = $(id);
    if (el.textContent !== value) el.textContent = value;
  }
  function setValue(input, value) {
    if (input.value !== value) input.value = value;
  }
  // A cell's control: the column's menu as a list, or a field for a typed number.
  function cellControl(row, column, cell, label) {
    let control;
    if (column.typed) {
      control = document.createElement('input');
      control.type = 'text';
      control.inputMode = 'numeric';
      control.maxLength = column.limit;
      control.className = 'number';
      control.value = cell ? cell.text : '';
      if (cell === null) control.placeholder = facts.marks.allChannels;  // the header types for every channel
      control.addEventListener('input', digitsOnly);
      control.addEventListener('change', () => {
        if (row === 0 && control.value === '') return;
        call('dn_commit', [row, column.col, control.value]);
        changedLater();
      });
    } else {
      control = document.createElement('select');
      // The chosen item reads as the window's cell does (a TVI's "1080P" from its menu's "HD1080P").
      const options = column.menu.map((item) => {
        const chosen = cell !== null && item.command === cell.command;
        return option(item.command, chosen && cell.text ? cell.text : item.label, chosen, item.enabled);
      });
      // The header chooses for every channel: it shows no value of its own.
      if (cell === null) options.unshift(option('', facts.marks.allChannels, true));
      else if (cell.own) {
        // A value only a setup gives (12 frames/s on PAL): the current option, at its place among
        // the menu's values, marked as the setup's own; it chooses nothing.
        const own = option('', cell.text, true, false);
        own.className = 'own';
        own.dataset.own = 'true';
        const at = options.findIndex((o) => o.value === String(cell.before));
        options.splice(at < 0 ? options.length : at, 0, own);
      }
      fillSelect(control, options);
      onCommit(control, () => {
        if (control.value === '') return;
        const message = ask('dn_command', [row, column.col, Number(control.value)]);
        if (message) showMessage(message);
        changed();
      });
    }
    control.id = `cell-${row}-${column.col}`;
    control.setAttribute('aria-label', label);
    control.disabled = cell !== null && !cell.enabled;
    return column.camera ? withCameraButton(row, control, label) : control;
  }
  // The NVR bitrate field with its button for the estimate from a camera; an estimated bitrate is
  // slanted and says where it came from.
  function withCameraButton(row, field, label) {
    const tip = row > 0 ? state.camera.tips[row - 1] : null;
    if (tip) {
      field.classList.add('estimated');
      field.title = tip;
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.id = `camera-${row}`;
    button.textContent = facts.marks.camera;
    button.title = text('CALCUL_CAMERA_MENU_ESTIMATE');
    button.setAttribute('aria-label', `${button.title} ${label}`);
    button.disabled = field.disabled;
    button.addEventListener('click', () => openCamera(row));
    const box = document.createElement('div');
    box.className = 'withcamera';
    box.append(field, button);
    return box;
  }

  // --- the camera dialog -----------------------------------------------------------------------
  let cameraRow = 0;
  let cameraOpener = null;
  function cameraChoice() {
    return [Number($('cameraMegapixels').value), Number($('cameraCodec').value), Number($('cameraScene').value)];
  }
  function showCameraEstimate() {
    const figures = ask('dn_camera_estimate', cameraChoice());
    setText('cameraEstimate', figures.estimate || '');
    setText('cameraRange', figures.range || '');
    setText('cameraNote', figures.note || '');
  }
  function openCamera(row) {
    cameraRow = row;
    cameraOpener = document.activeElement;
    const c = state.camera.start[row];
    setText('cameraTitle', text('CALCUL_CAMERA_TITLE'));
    const target = row === 0 ? text('CALCUL_CAMERA_FOR_ALL') : state.rows[row - 1].name;
    setText('cameraFor', target);
    setText('cameraMegapixelsLabel', text('CALCUL_CAMERA_MEGAPIXELS'));
    setText('cameraCodecLabel', text('CALCUL_CAMERA_CODEC'));
    setText('cameraSceneLabel', text('CALCUL_CAMERA_SCENE'));
    setText('cameraMeasured', text('CALCUL_CAMERA_MEASURED'));
    setText('cameraOk', text('CALCUL_COMMON_OK_BUTTON'));
    setText('cameraCancel', text('CALCUL_CAMERA_CANCEL'));
    fillSelect($('cameraMegapixels'), state.camera.megapixels.map((m) => option(m.value, m.label, m.value === c.megapixels)));
    fillSelect($('cameraCodec'), state.camera.codecs.map((m) => option(m.value, m.label, m.value === c.codec)));
    fillSelect($('cameraScene'), state.camera.scenes.map((m) => option(m.value, m.label, m.value === c.scene)));
    showCameraEstimate();
    $('camera').showModal();
    $('cameraMegapixels').focus();
  }
  function closeCamera(take) {
    if (take) call('dn_camera', [cameraRow, ...cameraChoice()]);
    $('camera').close();
    if (take) changed();
    const back = cameraOpener && cameraOpener.id && $(cameraOpener.id);
    if (back) back.focus();
  }
  function renderTable() {
    const header = $('headerRow');
    const all = $('allRow');
    const headerCells = [];
    const allCells = [];
    for (const column of state.columns) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = column.header;
      headerCells.push(th);
      const cell = document.createElement(column.col === 0 ? 'th' : 'td');
      if (column.col === 0) {
        cell.scope = 'row';
        const head = document.createElement('div');
        head.className = 'rowhead';
        const name = document.createElement('span');
        name.textContent = text('CALCUL_ACCESS_ALL_CHANNELS');
        head.append(name, cellControl(0, column, null, `${text('CALCUL_ACCESS_ALL_CHANNELS')}, ${column.name}`));
        cell.append(head);
      } else {
        cell.append(cellControl(0, column, null, `${text('CALCUL_ACCESS_ALL_CHANNELS')}, ${column.name}`));
      }
      allCells.push(cell);
    }
    // The share of its hours a channel records on motion, after the hours.
    const motionName = text('CALCUL_WAYS_KNOB_MOTION');
    const motionHead = document.createElement('th');
    motionHead.scope = 'col';
    motionHead.textContent = text('CALCUL_MOTION_PAGE_HEADER');
    headerCells.push(motionHead);
    const allMotion = document.createElement('td');
    allMotion.append(motionField(0, null, `${text('CALCUL_ACCESS_ALL_CHANNELS')}, ${motionName}`, true));
    allCells.push(allMotion);
    header.replaceChildren(...headerCells);
    all.replaceChildren(...allCells);
    // On a phone each cell is a line of its channel's card, named by its column.
    const heads = [...state.columns.map((c) => c.header.replace(/\s+/g, ' ')), motionHead.textContent];
    const rows = state.rows.map((row) => {
      const tr = document.createElement('tr');
      tr.className = row.record ? '' : 'off';
      state.columns.forEach((column, i) => {
        const cell = row.cells[i];
        const label = `${row.name}, ${column.name}`;
        if (column.col === 0) {
          const th = document.createElement('th');
          th.scope = 'row';
          const head = document.createElement('div');
          head.className = 'rowhead';
          const number = document.createElement('span');
          number.textContent = String(row.channel);
          head.append(number, cellControl(row.channel, column, cell, label));
          th.append(head);
          tr.append(th);
        } else {
          const td = document.createElement('td');
          td.dataset.label = heads[i];
          td.append(cellControl(row.channel, column, cell, label));
          tr.append(td);
        }
      });
      const td = document.createElement('td');
      td.dataset.label = heads[heads.length - 1];
      const hours = row.cells[row.cells.length - 1];
      td.append(motionField(row.channel, row.motion, `${row.name}, ${motionName}`, hours.enabled));
      tr.append(td);
      return tr;
    });
    [...all.children].forEach((cell, i) => { if (i > 0) cell.dataset.label = heads[i]; });
    $('channelRows').replaceChildren(...rows);
  }
  function motionField(row, percent, label, enabled) {
    const field = document.createElement('input');
    field.type = 'text';
    field.inputMode = 'numeric';
    field.maxLength = 3;
    field.className = 'number';
    field.id = `motion-${row}`;
    field.value = percent === null ? '' : String(percent);
    if (percent === null) field.placeholder = facts.marks.allChannels;
    field.setAttribute('aria-label', label);
    field.disabled = !enabled;
    field.addEventListener('input', digitsOnly);
    field.addEventListener('change', () => {
      if (row === 0 && field.value === '') return;
      // A share the model refuses (0, above 100) goes back to the channel's own.
      call('dn_set_motion', [row, field.value], null, 'number');
      changedLater();
    });
    return field;
  }
  const target = () => [$('planDays').value, $('planHours').value];
  function renderPlan() {
    const plan = ask('dn_plan', target());
    setText('planReason', plan.reason);
    setText('planArray', plan.array);
    $('planRows').replaceChildren(...plan.rows.map((row) => {
      const tr = document.createElement('tr');
      const size = document.createElement('th');
      size.scope = 'row';
      size.textContent = row.size;
      size.dir = 'auto';  // "4 TB" reads left to right in a right-to-left page too
      const disks = document.createElement('td');
      disks.textContent = row.disksText;
      const time = document.createElement('td');
      time.textContent = row.time;
      const apply = document.createElement('td');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text('CALCUL_PLAN_APPLY');
      button.setAttribute('aria-label', `${text('CALCUL_PLAN_APPLY')}: ${row.label}`);
      button.disabled = !row.found;
      button.addEventListener('click', () => {
        call('dn_apply_plan', [...target(), row.capacity, row.disks]);
        changed();
        $('result').scrollIntoView({ block: 'nearest' });
      });
      apply.append(button);
      tr.append(size, disks, time, apply);
      return tr;
    }));
    renderWays();
  }
  // The ways to the target from the setup and its disks as typed: each knob's change and what it
  // records, or why it has none; Apply Change makes it as if by hand, and calculates.
  function renderWays() {
    const answer = ask('dn_ways', target());
    setText('waysTitle', answer.title);
    setText('waysKnob', answer.knobHead);
    setText('waysChange', answer.changeHead);
    setText('waysTime', answer.timeHead);
    setText('waysApplyHead', answer.apply);
    $('waysRows').replaceChildren(...answer.ways.map((way) => {
      const tr = document.createElement('tr');
      tr.dataset.change = way.change;
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = way.label;
      const change = document.createElement('td');
      change.textContent = way.text;
      const outcome = document.createElement('td');
      outcome.textContent = way.outcome;
      const apply = document.createElement('td');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = answer.apply;
      button.setAttribute('aria-label', `${answer.apply}: ${way.label}`);
      button.disabled = !way.applies;
      button.addEventListener('click', () => {
        call('dn_apply_way', [...target(), way.knob]);
        changed();
        $('result').scrollIntoView({ block: 'nearest' });
      });
      apply.append(button);
      if (!way.applies) tr.className = 'inapplicable';
      tr.append(name, change, outcome, apply);
      return tr;
    }));
  }
  function renderArray() {
    setText('arrayLevelLabel', text('CALCUL_ARRAY_LABEL'));
    setText('sparesLabel', text('CALCUL_ARRAY_SPARES'));
    $('arrayLevel').setAttribute('aria-label', text('CALCUL_ARRAY_ACCESS_LEVEL'));
    $('spares').setAttribute('aria-label', text('CALCUL_ARRAY_ACCESS_SPARES'));
    fillSelect($('arrayLevel'), state.array.levels.map((label, i) => option(i, label, i === state.array.level)));
    setValue($('spares'), String(state.array.spares));
  }
  // The result as the window shows it: greyed, with the reason in the status, while the inputs
  // differ from the ones it was calculated for.
  function renderResult() {
    const result = $('result');
    setText('result', state.result);
    result.toggleAttribute('data-stale', state.stale);
    if (state.resultTip) result.title = state.resultTip; else result.removeAttribute('title');
    setText('reason', state.status);
  }
  function cells(tag, values) {
    return values.map((value) => {
      const cell = document.createElement(tag);
      cell.textContent = value;
      return cell;
    });
  }
  function paragraphs(lines) {
    return lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    });
  }
  // The recorder's limits, the check at handover and the free texts: their fields keep what is
  // being typed; the rest follows the model.
  // A field whose value the model refused says so to a screen reader too.
  const markInvalid = (id, invalid) => (invalid ? $(id).setAttribute('aria-invalid', 'true') : $(id).removeAttribute('aria-invalid'));
  function renderLimits() {
    const l = state.limits;
    const fields = [['bays', l.bays], ['maxDisk', l.maxDiskTB], ['maxIncoming', l.maxIncomingMbps]];
    for (const [id, value] of fields) {
      if (document.activeElement !== $(id)) setValue($(id), value ? String(value) : '');
      $(id).removeAttribute('aria-invalid');
    }
    $('maxIncoming').disabled = !l.incoming;
  }
  function renderHandover() {
    const m = state.measured;
    for (const [id, value] of [['measuredGB', m.gb], ['measuredHours', m.hours]])
      if (document.activeElement !== $(id) && !$(id).hasAttribute('aria-invalid')) setValue($(id), value);
    $('handoverLines').replaceChildren(...paragraphs(m.lines));
  }
  function renderFreeTexts() {
    for (const id of ['site', 'customer', 'notes'])
      if (document.activeElement !== $(id)) setValue($(id), freeTexts[id]);
  }
  function factRows(rows) {
    return rows.map(([label, value]) => {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = label;
      const td = document.createElement('td');
      td.textContent = value;
      tr.append(th, td);
      return tr;
    });
  }
  // The report of the setup as it is now, as the model words it; the free texts of its file.
  function renderReport() {
    const r = state.report;
    setText('reportProduct', r.product);
    setText('reportDate', new Date().toISOString().slice(0, 10));
    setText('reportTitle', text('CALCUL_REPORT_TITLE'));
    const site = [];
    if (freeTexts.site) site.push(`${text('CALCUL_REPORT_SITE')}: ${freeTexts.site}`);
    if (freeTexts.customer) site.push(`${text('CALCUL_REPORT_CUSTOMER')}: ${freeTexts.customer}`);
    if (freeTexts.notes) site.push(`${text('CALCUL_REPORT_NOTES')}: ${freeTexts.notes}`);
    setText('reportSite', site.join('\n'));
    $('reportRecorder').replaceChildren(...factRows(r.recorder));
    const head = document.createElement('tr');
    head.append(...cells('th', r.head));
    head.querySelectorAll('th').forEach((th) => { th.scope = 'col'; });
    $('reportHead').replaceChildren(head);
    $('reportRows').replaceChildren(...r.rows.map((row) => {
      const tr = document.createElement('tr');
      tr.className = row.record ? '' : 'off';
      tr.append(...cells('td', row.cells));
      // A channel without a bitrate for the model says so across both figures.
      if (Array.isArray(row.figures)) tr.append(...cells('td', row.figures));
      else {
        const note = document.createElement('td');
        note.colSpan = 2;
        note.textContent = row.figures;
        tr.append(note);
      }
      return tr;
    }));
    const total = document.createElement('tr');
    const label = document.createElement('th');
    label.scope = 'row';
    label.colSpan = r.head.length - 2;
    label.textContent = r.total[0];
    total.append(label, ...cells('td', r.total.slice(1)));
    $('reportFoot').replaceChildren(total);
    $('reportTotals').replaceChildren(...factRows(r.totals));
    setText('reportIncoming', r.incoming);
    setText('reportCameraNote', r.cameraNote);
    setText('reportResult', r.result.text ? `${r.result.label}: ${r.result.text}` : r.result.none);
    setText('reportReason', r.result.reason);
    const ways = r.ways;
    setText('reportWaysTitle', ways ? ways.title : '');
    const waysHead = document.createElement('tr');
    if (ways) waysHead.append(...cells('th', ways.head));
    $('reportWaysHead').replaceChildren(...(ways ? [waysHead] : []));
    $('reportWaysRows').replaceChildren(...(ways ? ways.rows.map((way) => {
      const tr = document.createElement('tr');
      tr.append(...cells('td', way));
      return tr;
    }) : []));
    setText('reportMeasuredTitle', r.measured ? r.measured.title : '');
    $('reportMeasured').replaceChildren(...(r.measured ? factRows(r.measured.facts) : []));
    $('reportMeasuredLines').replaceChildren(...(r.measured ? paragraphs(r.measured.lines) : []));
    setText('reportNote', r.footnote);
  }
  function render() {
    const focused = document.activeElement && document.activeElement.id;
    state = ask('dn_state');
    const lang = state.language;
    document.documentElement.lang = lang.tag;
    document.documentElement.dir = lang.rtl ? 'rtl' : 'ltr';
    document.title = facts.product;
    setText('product', facts.product);
    fillSelect($('language'), facts.languages.map((l, i) => {
      const o = option(l.code, l.name, i === lang.index);
      o.lang = l.tag;
      return o;
    }));
    const labels = {
      languageLabel: 'CALCUL_WEB_LANGUAGE_LABEL', open: 'CALCUL_SETUP_MENU_OPEN', save: 'CALCUL_SETUP_MENU_SAVE',
      print: 'CALCUL_REPORT_MENU_PRINT', channelsCaption: 'CALCUL_ACCESS_TABLE', groupLegend: 'CALCUL_COMMON_GROUP_SETUP',
      standardLabel: 'CALCUL_COMMON_STATIC_VIDEOMODE', modelLabel: 'CALCUL_COMMON_STATIC_MODELNO',
      channelCountLabel: 'CALCUL_LIST_HEADER_ROW1', disksLabel: 'CALCUL_COMMON_STATIC_CAPACITY',
      unit: 'CALCUL_COMMON_STATIC_HDDGB', resultLabel: 'CALCUL_COMMON_STATIC_DAYHOUR', calculate: 'CALCUL_COMMON_CAL_BUTTON',
      reset: 'CALCUL_COMMON_RESET_BUTTON', planTitle: 'CALCUL_PLAN_TITLE', planTarget: 'CALCUL_PLAN_TARGET',
      planDaysLabel: 'CALCUL_PLAN_DAYS', planHoursLabel: 'CALCUL_PLAN_HOURS', planSize: 'CALCUL_PLAN_COLUMN_SIZE',
      planDisks: 'CALCUL_PLAN_COLUMN_DISKS', planTime: 'CALCUL_PLAN_COLUMN_TIME', planApplyHead: 'CALCUL_PLAN_APPLY',
      planHint: 'CALCUL_PLAN_HINT', messageOk: 'CALCUL_COMMON_OK_BUTTON', limitsLabel: 'CALCUL_LIMIT_PAGE_GROUP',
      baysLabel: 'CALCUL_LIMIT_BAYS', maxDiskLabel: 'CALCUL_LIMIT_MAX_DISK', maxIncomingLabel: 'CALCUL_LIMIT_INCOMING',
      handoverTitle: 'CALCUL_MEASURED_TITLE', measuredGBLabel: 'CALCUL_MEASURED_GB',
      measuredHoursLabel: 'CALCUL_MEASURED_HOURS', freeTitle: 'CALCUL_WEB_FREE_TEXTS', siteLabel: 'CALCUL_REPORT_SITE',
      customerLabel: 'CALCUL_REPORT_CUSTOMER', notesLabel: 'CALCUL_REPORT_NOTES',
    };
    for (const [id, key] of Object.entries(labels)) setText(id, text(key));
    $('disks').setAttribute('aria-label', text('CALCUL_ACCESS_DISKS'));
    $('capacity').setAttribute('aria-label', text('CALCUL_ACCESS_CAPACITY'));
    fillSelect($('standard'), state.standards.map((s) => option(s.value, s.label, s.value === state.standard)));
    fillSelect($('model'), state.models.map((m) => option(m.value, m.label, m.value === state.model)));
    fillSelect($('channelCount'), state.channelCounts.map((n) => option(n, String(n), n === state.channelCount)));
    setValue($('disks'), state.disks);
    setValue($('capacity'), state.capacity);
    renderResult();
    renderArray();
    renderLimits();
    renderHandover();
    renderFreeTexts();
    $('planDays').max = String(facts.plan.maxDays);
    $('planHours').max = String(facts.plan.maxHours);
    if ($('planDays').value === '') $('planDays').value = String(facts.plan.startDays);
    if ($('planHours').value === '') $('planHours').value = '0';
    renderTable();
    renderPlan();
    renderReport();
    if (focused && $(focused) && document.activeElement !== $(focused)) $(focused).focus();
  }
  // A field typed into: what follows from it, without rebuilding the field itself.
  function refresh() {
    state = ask('dn_state');
    renderResult();
    renderHandover();
    renderPlan();
    renderReport();
    keepAddress();
  }

  // --- the address ---------------------------------------------------------------------------
  function toBase64Url(source) {
    const bytes = encoder.encode(source);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // RFC 4648 section 5 without padding; null for anything else.
  function fromBase64Url(encoded) {
    if (!/^[A-Za-z0-9_-]*$/.test(encoded) || encoded.length % 4 === 1) return null;
    try {
      return Uint8Array.from(atob(encoded.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));
    } catch (error) {
      return null;
    }
  }
  // The setup's file text, or the message of saving it as name when no door could open it again.
  function readableSetup(name) {
    const setup = call('dn_setup_text');
    handDocument(setup);
    const message = ask('dn_readable_back', [name]);
    return { setup, message };
  }
  // The address holds the setup, when it can be opened again, and the language.
  let addressTimer = 0;
  function syncAddress() {
    clearTimeout(addressTimer);
    addressTimer = 0;
    const { setup, message } = readableSetup('');
    let hash = message ? `#lang=${state.language.code}` : `#setup=${toBase64Url(setup)}&lang=${state.language.code}`;
    // The plan's target, with the setup it was planned for, once it is not the one the page starts with.
    const [days, hours] = [$('planDays').value || '0', $('planHours').value || '0'];
    if (!message && (days !== String(facts.plan.startDays) || hours !== '0')) hash += `&days=${days}&hours=${hours}`;
    if (location.hash !== hash) history.replaceState(null, '', hash);
  }
  // Kept in step once the typing pauses: a large setup is not written out at every key.
  function keepAddress() {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(syncAddress, 250);
  }
  // A change by the user: shown, and kept in the address.
  function changed() {
    render();
    keepAddress();
  }
  // The same for a change made as the focus leaves a field: shown once the focus has moved on (Tab,
  // Shift+Tab, a click), so that the table rebuilt keeps it where it went.
  function changedLater() {
    setTimeout(changed);
  }
  // A list acts on a committed choice only: a click, Enter, or leaving it. Arrow keys on a closed
  // list (which the browser turns into a change at once) only move its choice.
  function onCommit(select, act) {
    let keyed = false;
    let pending = false;
    select.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && pending) {
        pending = false;
        act();
        return;
      }
      keyed = !e.altKey && e.key !== ' ' && e.key !== 'F4' && e.key !== 'Enter';
    });
    select.addEventListener('mousedown', () => { keyed = false; });
    select.addEventListener('change', () => {
      if (keyed) pending = true;
      else act();
    });
    select.addEventListener('blur', () => {
      if (!pending) return;
      pending = false;
      setTimeout(act);  // once the focus has moved on
    });
  }
  function fragment() {
    return new URLSearchParams(location.hash.replace(/^#/, ''));
  }
  // The page's language, with the way its locale writes figures and lists, as the browser has it.
  function setLanguage(index) {
    const tag = facts.languages[index].tag;
    const decimal = new Intl.NumberFormat(tag).formatToParts(0.5).find((p) => p.type === 'decimal');
    const list = new Intl.ListFormat(tag, { type: 'conjunction' });
    call('dn_set_language', [index, decimal ? decimal.value : '.', list.format(['%1', '%2']),
      list.format(['%1', '%2', '%3'])]);
  }
  function languageFromAddress() {
    const code = fragment().get('lang');
    if (code === null) return false;
    const index = facts.languages.findIndex((l) => l.code === code.toLowerCase());
    if (index >= 0) setLanguage(index);
    return index >= 0;
  }
  function languageFromBrowser() {
    for (const tag of navigator.languages || [navigator.language]) {
      const index = call('dn_language_of', [String(tag)], null, 'number');
      if (index >= 0) {
        setLanguage(index);
        return;
      }
    }
    setLanguage(0);
  }
  function readFreeTexts() {
    freeTexts = ask('dn_free_texts');
  }
  // The setup in the address, opened as the window opens a file; a fragment that is not ours or
  // cannot be opened says so and leaves the defaults.
  function loadAddress() {
    const hash = location.hash.replace(/^#/, '');
    const params = fragment();
    let message = '';
    for (const [id, key] of [['planDays', 'days'], ['planHours', 'hours']])
      if (/^[0-9]{1,5}$/.test(params.get(key) || '')) $(id).value = params.get(key);
    if (params.has('setup')) {
      // What cannot be decoded holds no text at all, so no JSON either.
      handBytes(fromBase64Url(params.get('setup')) || new Uint8Array());
      message = ask('dn_open', ['', 1]);
    } else if (hash !== '' && !(params.has('lang') && [...params.keys()].every((k) => ['lang', 'days', 'hours'].includes(k)))) {
      message = ask('dn_foreign_address');
    }
    readFreeTexts();
    render();
    syncAddress();
    if (message) showMessage(message);
  }

  // --- messages, files, printing ---------------------------------------------------------------
  function showMessage(message) {
    setText('messageText', message);
    const dialog = $('message');
    if (!dialog.open) dialog.showModal();
    $('messageOk').focus();
  }
  function digitsOnly(event) {
    const input = event.target;
    const digits = input.value.replace(/[^0-9]/g, '');
    if (digits !== input.value) input.value = digits;
  }
  async function openFile(file) {
    fileName = file.name;
    let message;
    if (file.size > facts.maxSetupBytes) {
      message = ask('dn_open_too_large', [file.name]);
    } else {
      handBytes(new Uint8Array(await file.arrayBuffer()));
      message = ask('dn_open', [file.name, 0]);
    }
    readFreeTexts();
    changed();
    if (message) showMessage(message);
  }
  // The setup file, offered only when every door could open it again; else the window's message.
  function saveFile() {
    const name = /\.durnell$/i.test(fileName) ? fileName : 'setup.durnell';
    const { setup, message } = readableSetup(name);
    if (message) {
      showMessage(message);
      return;
    }
    const blob = new Blob([setup], { type: 'application/x-durnell-setup' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    call('dn_saved');
  }

  function wire() {
    onCommit($('language'), () => {
      setLanguage($('language').selectedIndex);
      changed();
    });
    [['standard', 'dn_choose_standard'], ['model', 'dn_choose_model'], ['channelCount', 'dn_choose_channel_count']]
      .forEach(([id, choose]) => onCommit($(id), () => {
        call(choose, [Number($(id).value)]);
        changed();
      }));
    [['disks', 'dn_set_disks'], ['capacity', 'dn_set_capacity']].forEach(([id, set]) =>
      $(id).addEventListener('input', (e) => {
        digitsOnly(e);
        call(set, [e.target.value]);
        refresh();
      }));
    const setArray = () => {
      call('dn_set_array', [$('arrayLevel').selectedIndex, $('spares').value]);
      refresh();
    };
    onCommit($('arrayLevel'), setArray);
    const setLimits = () => {
      const ok = call('dn_set_limits', [$('bays').value, $('maxDisk').value, $('maxIncoming').value], null, 'number');
      refresh();
      renderPlan();
      for (const id of ['bays', 'maxDisk', 'maxIncoming']) markInvalid(id, !ok);
    };
    for (const id of ['bays', 'maxDisk', 'maxIncoming'])
      $(id).addEventListener('input', (e) => {
        digitsOnly(e);
        setLimits();
      });
    const setMeasured = () => {
      const ok = call('dn_set_measured', [$('measuredGB').value.trim(), $('measuredHours').value.trim()], null, 'number');
      for (const id of ['measuredGB', 'measuredHours']) markInvalid(id, !ok);
      refresh();
    };
    for (const id of ['measuredGB', 'measuredHours']) $(id).addEventListener('input', setMeasured);
    for (const id of ['site', 'customer', 'notes'])
      $(id).addEventListener('input', () => {
        call('dn_set_free_texts', [$('site').value, $('customer').value, $('notes').value]);
        readFreeTexts();
        renderReport();
        keepAddress();
      });
    // Enter in a disk field calculates, and Ctrl+Enter anywhere.
    const calculate = () => {
      const message = ask('dn_calculate');
      changed();
      if (message) showMessage(message);
    };
    for (const id of ['disks', 'capacity', 'spares', 'bays', 'maxDisk', 'maxIncoming'])
      $(id).addEventListener('keydown', (e) => {
        if (e.key === 'Enter') calculate();
      });
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && e.ctrlKey && !document.querySelector('dialog[open]')) {
        e.preventDefault();
        // A number still being typed into a cell counts.
        const typing = document.activeElement;
        if (typing && typing.tagName === 'INPUT' && typing.closest('#channels')) typing.dispatchEvent(new Event('change'));
        calculate();
      }
    });
    $('spares').addEventListener('input', (e) => {
      digitsOnly(e);
      setArray();
    });
    $('calculate').addEventListener('click', calculate);
    $('reset').addEventListener('click', () => {
      call('dn_reset');
      changed();
    });
    ['planDays', 'planHours'].forEach((id) => $(id).addEventListener('input', () => {
      renderPlan();
      keepAddress();
    }));
    $('open').addEventListener('click', () => $('openFile').click());
    $('openFile').addEventListener('change', (e) => {
      const file = e.target.files && e.target.files[0];
      e.target.value = '';
      if (file) openFile(file);
    });
    $('save').addEventListener('click', saveFile);
    $('print').addEventListener('click', () => window.print());
    $('messageOk').addEventListener('click', () => $('message').close());
    ['cameraMegapixels', 'cameraCodec', 'cameraScene'].forEach((id) =>
      $(id).addEventListener('change', showCameraEstimate));
    $('cameraOk').addEventListener('click', () => closeCamera(true));
    $('cameraCancel').addEventListener('click', () => closeCamera(false));
    $('camera').addEventListener('cancel', (e) => {
      e.preventDefault();  // Escape: as Cancel, with the focus back on the button
      closeCamera(false);
    });
    // On a phone the page leaves room under its end for the result bar, as tall as it is.
    new ResizeObserver(() => document.documentElement.style.setProperty('--bar', `${$('resultBar').offsetHeight}px`))
      .observe($('resultBar'));
    window.addEventListener('hashchange', () => {
      languageFromAddress();
      loadAddress();
    });
  }

  // For scripts and tests: a batch line answered as durnell-cli --batch answers it, byte for byte.
  function answerText(line) {
    handDocument(line);
    return withBytes(line, (at, length) => call('dn_answer', [at, length]));
  }
  const answer = (line) => JSON.parse(answerText(line));

  DurnellEngine().then((module) => {
    engine = module;
    facts = ask('dn_facts');
    if (!languageFromAddress()) languageFromBrowser();
    wire();
    loadAddress();
    window.durnell = {
      answer,
      answerAll: (lines) => lines.map(answer),
      answerTexts: (lines) => lines.map(answerText),
      state: () => ask('dn_state'),
      setupText: () => call('dn_setup_text'),
      freeTexts: () => ask('dn_free_texts'),
      ways: (days, hours) => ask('dn_ways', [days, hours]),
      bench: (count) => call('dn_bench', [count], null, 'number'),
      // The address as it is once the typing has paused.
      address: () => {
        if (addressTimer) syncAddress();
        return location.hash;
      },
      readyAt: performance.now(),  // since the navigation started: the first result is shown
    };
    document.documentElement.dataset.ready = 'true';
  });
})();
