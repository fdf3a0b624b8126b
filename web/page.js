// The offline page's script: the form and the address. Every text, list, menu, limit, rule and
// answer comes from the engine (web/page_api.cpp, compiled to WebAssembly) as JSON; this script
// only shows it, hands it the user's changes, and keeps the address in step.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  let engine = null;
  let state = null;
  let fileName = '';

  // --- the engine ---------------------------------------------------------------------------
  const call = (name, args = [], types = null, ret = 'string') =>
    engine.ccall(name, ret, types || args.map((a) => (typeof a === 'string' ? 'string' : 'number')), args);
  const text = (key) => (state && state.text[key]) || '';

  // A number as written in a JSON text, where the browser tells (JSON.parse source text access).
  class JsonNumber {
    constructor(value, source) {
      this.value = value;
      this.source = source === undefined ? String(value) : source;
      this.integerToken = source === undefined ? Number.isInteger(value) : !/[.eE]/.test(source);
    }
  }
  function reviver(key, value, context) {
    if (typeof value !== 'number') return value;
    return new JsonNumber(value, context && typeof context.source === 'string' ? context.source : undefined);
  }
  // The JSON value kinds, in the engine's order (JsonValue::Kind).
  function kindOf(v) {
    if (v === null) return 0;
    if (typeof v === 'boolean') return 1;
    if (v instanceof JsonNumber) return 2;
    if (typeof v === 'string') return 3;
    return Array.isArray(v) ? 4 : 5;
  }
  function depthOf(v, limit) {
    if (v === null || typeof v !== 'object' || v instanceof JsonNumber) return 0;
    let deepest = 0;
    for (const inner of Object.values(v)) {
      deepest = Math.max(deepest, 1 + depthOf(inner, limit - 1));
      if (deepest > limit) break;
    }
    return deepest;
  }
  function finite(v) {
    if (v instanceof JsonNumber) return Number.isFinite(v.value);
    if (v === null || typeof v !== 'object') return true;
    return Object.values(v).every(finite);
  }
  // The line where JSON.parse stopped, as its message tells; 1 when it does not.
  function errorLine(error, source) {
    const message = String(error && error.message);
    const line = /line (\d+)/.exec(message);
    if (line) return Number(line[1]);
    const position = /position (\d+)/.exec(message);
    if (position) return source.slice(0, Number(position[1])).split('\n').length;
    return 1;
  }
  const types = ['number', 'number', 'string', 'number', 'number', 'number', 'string', 'number'];
  function handValue(place, entry, key, v) {
    const kind = kindOf(v);
    const number = kind === 2 ? v.value : kind === 1 ? (v ? 1 : 0) : 0;
    const written = kind === 2 ? v.source : kind === 3 ? v : '';
    engine.ccall('dn_doc_value', null, types, [place, entry, key, kind, number,
      kind === 2 && v.integerToken ? 1 : 0, written, kind === 4 ? v.length : 0]);
  }
  // The text parsed by the browser and handed to the engine value by value, as the programs'
  // own reader hands it: the top object's members, the channel list's entries and theirs.
  function handDocument(source) {
    let root;
    try {
      root = JSON.parse(source, reviver);
    } catch (error) {
      call('dn_doc_begin', [1, errorLine(error, source), 0, 0]);
      return;
    }
    if (!finite(root)) {  // a number beyond what a double holds (1e400)
      call('dn_doc_begin', [2, 0, 0, 0]);
      return;
    }
    call('dn_doc_begin', [0, 0, kindOf(root), depthOf(root, 64)]);
    if (kindOf(root) !== 5) return;
    for (const [key, v] of Object.entries(root)) handValue(0, -1, key, v);
    const list = root.channel;
    if (!Array.isArray(list)) return;
    list.forEach((entry, i) => {
      handValue(1, i, '', entry);
      if (kindOf(entry) !== 5) return;
      for (const [key, v] of Object.entries(entry)) {
        handValue(2, i, key, v);
        // A camera's members, as the member just handed holds them.
        if (kindOf(v) === 5) for (const [inner, value] of Object.entries(v)) handValue(3, i, inner, value);
      }
    });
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
      if (cell === null) control.placeholder = '\u2014';  // the header types for every channel
      control.addEventListener('input', digitsOnly);
      control.addEventListener('change', () => {
        if (row === 0 && control.value === '') return;
        call('dn_commit', [row, column.col, control.value]);
        changed();
      });
    } else {
      control = document.createElement('select');
      // The chosen item reads as the window's cell does (a TVI's "1080P" from its menu's "HD1080P").
      const options = column.menu.map((item) => {
        const chosen = cell !== null && item.command === cell.command;
        return option(item.command, chosen && cell.text ? cell.text : item.label, chosen, item.enabled);
      });
      // The header chooses for every channel: it shows no value of its own.
      if (cell === null) options.unshift(option('', '\u2014', true));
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
      control.addEventListener('change', () => {
        if (control.value === '') return;
        const message = call('dn_command', [row, column.col, Number(control.value)]);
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
    const camera = row > 0 ? state.camera.channels[row - 1] : null;
    if (camera) {
      field.classList.add('estimated');
      field.title = camera.tip;
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.id = `camera-${row}`;
    button.textContent = '\u2248';
    button.title = text('CALCUL_CAMERA_MENU_ESTIMATE').replace('&', '');
    button.setAttribute('aria-label', `${button.title} ${label}`);
    button.disabled = field.disabled;
    button.addEventListener('click', () => openCamera(row, camera));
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
    const figures = JSON.parse(call('dn_camera_estimate', cameraChoice()));
    setText('cameraEstimate', figures.estimate || '');
    setText('cameraRange', figures.range || '');
    setText('cameraNote', figures.note || '');
  }
  function openCamera(row, camera) {
    cameraRow = row;
    cameraOpener = document.activeElement;
    const c = camera || { megapixels: 2, codec: 0, scene: 1 };
    const plain = (key) => text(key).replace('&', '');
    setText('cameraTitle', plain('CALCUL_CAMERA_TITLE'));
    const target = row === 0 ? text('CALCUL_CAMERA_FOR_ALL') : state.rows[row - 1].name;
    setText('cameraFor', target);
    setText('cameraMegapixelsLabel', plain('CALCUL_CAMERA_MEGAPIXELS'));
    setText('cameraCodecLabel', plain('CALCUL_CAMERA_CODEC'));
    setText('cameraSceneLabel', plain('CALCUL_CAMERA_SCENE'));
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
    header.replaceChildren(...headerCells);
    all.replaceChildren(...allCells);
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
          td.append(cellControl(row.channel, column, cell, label));
          tr.append(td);
        }
      });
      return tr;
    });
    $('channelRows').replaceChildren(...rows);
  }
  function renderPlan() {
    const plan = JSON.parse(call('dn_plan', [$('planDays').value, $('planHours').value]));
    setText('planReason', plan.reason);
    setText('planArray', plan.array);
    const tib = new Intl.NumberFormat(state.language.tag, { minimumFractionDigits: 2, maximumFractionDigits: 2, useGrouping: false });
    $('planRows').replaceChildren(...plan.rows.map((row) => {
      const tr = document.createElement('tr');
      const size = document.createElement('th');
      size.scope = 'row';
      size.textContent = fill(text('CALCUL_ARRAY_TB_TIB'), [String(row.tb), tib.format(row.tib)]);
      size.dir = 'auto';  // "4 TB" reads left to right in a right-to-left page too
      const disks = document.createElement('td');
      disks.textContent = row.found ? String(row.disks) : '\u2013';
      const time = document.createElement('td');
      time.textContent = row.time;
      const apply = document.createElement('td');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text('CALCUL_PLAN_APPLY');
      button.setAttribute('aria-label', `${text('CALCUL_PLAN_APPLY')}: ${row.size}`);
      button.disabled = !row.found;
      button.addEventListener('click', () => {
        call('dn_apply_plan', [row.capacity, row.disks]);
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
    const target = [$('planDays').value, $('planHours').value];
    const answer = JSON.parse(call('dn_ways', target));
    setText('waysTitle', answer.title);
    setText('waysKnob', answer.knobHead);
    setText('waysChange', answer.changeHead);
    setText('waysTime', answer.timeHead);
    setText('waysApplyHead', answer.apply);
    $('waysRows').replaceChildren(...answer.ways.map((way, knob) => {
      const tr = document.createElement('tr');
      tr.dataset.change = way.change;
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = way.knob;
      const change = document.createElement('td');
      change.textContent = way.applies ? way.text : '\u2013';
      const outcome = document.createElement('td');
      outcome.textContent = way.outcome;
      const apply = document.createElement('td');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = answer.apply;
      button.setAttribute('aria-label', `${answer.apply}: ${way.knob}`);
      button.disabled = !way.applies;
      button.addEventListener('click', () => {
        call('dn_apply_way', [...target, knob]);
        changed();
        $('result').scrollIntoView({ block: 'nearest' });
      });
      apply.append(button);
      if (!way.applies) tr.className = 'inapplicable';
      tr.append(name, change, outcome, apply);
      return tr;
    }));
  }
  // A text's %1, %2 ... filled with the figures.
  function fill(template, figures) {
    return template.replace(/%([1-9])/g, (whole, n) => (n <= figures.length ? figures[n - 1] : whole));
  }
  // The disks' array on the report: what it is, and its capacity in TB and TiB.
  function arrayFacts(r, figure) {
    if (!r.array) return [];
    const rows = [[text('CALCUL_ARRAY_LABEL'), r.array]];
    if (r.arrayGB !== undefined) {
      const tb = new Intl.NumberFormat(state.language.tag, { maximumFractionDigits: 3, useGrouping: false });
      rows.push([text('CALCUL_ARRAY_CAPACITY'), fill(text('CALCUL_ARRAY_TB_TIB'), [tb.format(r.arrayGB / 1000), figure.format(r.arrayTiB)])]);
    }
    return rows;
  }
  // The result's tooltip, as the window's: the array's capacity and what is usable in TiB.
  function resultTip() {
    const r = state.report;
    const figure = new Intl.NumberFormat(state.language.tag, { minimumFractionDigits: 2, maximumFractionDigits: 2, useGrouping: false });
    const lines = [];
    if (r.array) lines.push(r.array);
    if (r.arrayGB !== undefined) lines.push(fill(text('CALCUL_ARRAY_TIP_CAPACITY'), [String(r.arrayGB), figure.format(r.arrayTiB)]));
    lines.push(fill(text('CALCUL_ARRAY_TIP_USABLE'), [figure.format(r.usableTiB)]));
    return lines.join('\n');
  }
  function renderArray() {
    setText('arrayLevelLabel', text('CALCUL_ARRAY_LABEL'));
    setText('sparesLabel', text('CALCUL_ARRAY_SPARES'));
    $('arrayLevel').setAttribute('aria-label', text('CALCUL_ARRAY_ACCESS_LEVEL'));
    $('spares').setAttribute('aria-label', text('CALCUL_ARRAY_ACCESS_SPARES'));
    fillSelect($('arrayLevel'), state.array.levels.map((label, i) => option(i, label, i === state.array.level)));
    setValue($('spares'), String(state.array.spares));
  }
  function renderReport() {
    const r = state.report;
    const figure = new Intl.NumberFormat(state.language.tag, { minimumFractionDigits: 2, maximumFractionDigits: 2, useGrouping: false });
    // A total of a recorder with an unpriced channel: none.
    const sum = (value) => (r.priced ? figure.format(value) : '\u2013');
    setText('reportProduct', `${r.product} ${r.version}`);
    setText('reportDate', new Date().toISOString().slice(0, 10));
    setText('reportTitle', text('CALCUL_REPORT_TITLE'));
    const site = [];
    if (r.site) site.push(`${text('CALCUL_REPORT_SITE')}: ${r.site}`);
    if (r.customer) site.push(`${text('CALCUL_REPORT_CUSTOMER')}: ${r.customer}`);
    if (r.notes) site.push(`${text('CALCUL_REPORT_NOTES')}: ${r.notes}`);
    setText('reportSite', site.join('\n'));
    const facts = (rows) => rows.map(([label, value]) => {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = label;
      const td = document.createElement('td');
      td.textContent = value;
      tr.append(th, td);
      return tr;
    });
    $('reportRecorder').replaceChildren(...facts([
      [text('CALCUL_COMMON_STATIC_MODELNO'), r.model],
      [text('CALCUL_COMMON_STATIC_VIDEOMODE'), r.standard],
      [text('CALCUL_REPORT_CHANNELS'), String(r.channels)],
      [text('CALCUL_REPORT_DISKS'), r.disks],
      ...arrayFacts(r, figure),
    ]));
    const head = document.createElement('tr');
    for (const label of [...state.columns.map((c) => c.header), text('CALCUL_REPORT_GB_PER_DAY'), text('CALCUL_REPORT_MBPS')]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = label;
      head.append(th);
    }
    $('reportHead').replaceChildren(head);
    $('reportRows').replaceChildren(...r.rows.map((row) => {
      const tr = document.createElement('tr');
      tr.className = row.record ? '' : 'off';
      // A channel without a bitrate for the model has no figures, and the recorder no totals.
      const figures = row.priced ? [figure.format(row.gbPerDay), figure.format(row.mbps)] : ['', ''];
      for (const value of [...row.cells, ...figures]) {
        const td = document.createElement('td');
        td.textContent = value;
        tr.append(td);
      }
      return tr;
    }));
    const total = document.createElement('tr');
    const label = document.createElement('th');
    label.scope = 'row';
    label.colSpan = state.columns.length;
    label.textContent = text('CALCUL_REPORT_TOTAL');
    const gb = document.createElement('td');
    gb.textContent = sum(r.dailyGB);
    const mbps = document.createElement('td');
    mbps.textContent = sum(r.mbps);
    total.append(label, gb, mbps);
    $('reportFoot').replaceChildren(total);
    $('reportTotals').replaceChildren(...facts([
      [text('CALCUL_REPORT_DAILY_TOTAL'), r.priced ? `${sum(r.dailyGB)} GB` : sum(r.dailyGB)],
      [text('CALCUL_REPORT_TOTAL_BITRATE'), r.priced ? `${sum(r.mbps)} Mbit/s` : sum(r.mbps)],
      [text('CALCUL_REPORT_USABLE'), fill(text('CALCUL_ARRAY_GB_TIB'), [String(r.usableGB), figure.format(r.usableTiB)])],
    ]));
    setText('reportResult', r.result ? `${text('CALCUL_COMMON_STATIC_DAYHOUR')}: ${r.result}` : text('CALCUL_REPORT_NO_RESULT'));
    setText('reportNote', text('CALCUL_REPORT_FOOTNOTE'));
    setText('reportCameraNote', r.rows.some((row) => row.estimated) ? text('CALCUL_CAMERA_REPORT_MARK') : '');
  }
  function render() {
    const focused = document.activeElement && document.activeElement.id;
    state = JSON.parse(call('dn_state'));
    const lang = state.language;
    document.documentElement.lang = lang.tag;
    document.documentElement.dir = lang.rtl ? 'rtl' : 'ltr';
    document.title = state.product;
    setText('product', state.product);
    fillSelect($('language'), state.languages.map((l, i) => {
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
      planHint: 'CALCUL_PLAN_HINT', messageOk: 'CALCUL_COMMON_OK_BUTTON',
    };
    for (const [id, key] of Object.entries(labels)) setText(id, text(key));
    $('disks').setAttribute('aria-label', text('CALCUL_ACCESS_DISKS'));
    $('capacity').setAttribute('aria-label', text('CALCUL_ACCESS_CAPACITY'));
    fillSelect($('standard'), state.standards.map((s, i) => option(i, s, i === state.standard)));
    fillSelect($('model'), state.models.map((m, i) => option(i, m.label, m.value === state.model)));
    fillSelect($('channelCount'), state.channelCounts.map((n, i) => option(i, String(n), n === state.channelCount)));
    setValue($('disks'), state.disks);
    setValue($('capacity'), state.capacity);
    setText('result', state.result);
    if (state.result && state.result !== '0') $('result').title = resultTip(); else $('result').removeAttribute('title');
    renderArray();
    setText('reason', state.reason);
    $('planDays').max = String(state.plan.maxDays);
    $('planHours').max = String(state.plan.maxHours);
    if ($('planDays').value === '') $('planDays').value = String(state.plan.startDays);
    if ($('planHours').value === '') $('planHours').value = '0';
    renderTable();
    renderPlan();
    renderReport();
    if (focused && $(focused) && document.activeElement !== $(focused)) $(focused).focus();
  }

  // --- the address ---------------------------------------------------------------------------
  function toBase64Url(source) {
    const bytes = new TextEncoder().encode(source);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // RFC 4648 section 5 without padding; null for anything else.
  function fromBase64Url(encoded) {
    if (!/^[A-Za-z0-9_-]*$/.test(encoded) || encoded.length % 4 === 1) return null;
    try {
      const binary = atob(encoded.replace(/-/g, '+').replace(/_/g, '/'));
      const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (error) {
      return null;
    }
  }
  function addressOf() {
    return `#setup=${toBase64Url(state.setup)}&lang=${state.language.code}`;
  }
  function syncAddress() {
    const hash = addressOf();
    if (location.hash !== hash) history.replaceState(null, '', hash);
  }
  // A change by the user: shown, and kept in the address.
  function changed() {
    render();
    syncAddress();
  }
  function fragment() {
    return new URLSearchParams(location.hash.replace(/^#/, ''));
  }
  function languageFromAddress() {
    const code = fragment().get('lang');
    if (code === null) return false;
    const index = state.languages.findIndex((l) => l.code === code.toLowerCase());
    if (index >= 0) call('dn_set_language', [index]);
    return index >= 0;
  }
  function languageFromBrowser() {
    for (const tag of navigator.languages || [navigator.language]) {
      const index = call('dn_language_of', [String(tag)], null, 'number');
      if (index >= 0) {
        call('dn_set_language', [index]);
        return;
      }
    }
  }
  // The setup in the address, opened as the window opens a file; a fragment that is not ours or
  // cannot be opened says so and leaves the defaults.
  function loadAddress() {
    const hash = location.hash.replace(/^#/, '');
    const params = fragment();
    let message = '';
    if (params.has('setup')) {
      const source = fromBase64Url(params.get('setup'));
      if (source === null) {
        handDocument('null');
      } else {
        handDocument(source);
      }
      message = call('dn_open', ['', 1]);
    } else if (hash !== '' && !(params.has('lang') && [...params.keys()].every((k) => k === 'lang'))) {
      message = call('dn_foreign_address');
    }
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
    if (file.size > state.maxSetupBytes) {
      message = call('dn_open_too_large', [file.name]);
    } else {
      let source;
      try {
        source = new TextDecoder('utf-8', { fatal: true }).decode(await file.arrayBuffer());
      } catch (error) {
        source = '\u0000';  // not UTF-8: not JSON either
      }
      handDocument(source);
      message = call('dn_open', [file.name, 0]);
    }
    changed();
    if (message) showMessage(message);
  }
  function saveFile() {
    const blob = new Blob([call('dn_setup_text')], { type: 'application/x-durnell-setup' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = /\.durnell$/i.test(fileName) ? fileName : 'setup.durnell';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function wire() {
    $('language').addEventListener('change', (e) => {
      call('dn_set_language', [e.target.selectedIndex]);
      changed();
    });
    [['standard', 0], ['model', 1], ['channelCount', 2]].forEach(([id, list]) =>
      $(id).addEventListener('change', (e) => {
        call('dn_select', [list, e.target.selectedIndex]);
        changed();
      }));
    [['disks', 0], ['capacity', 1]].forEach(([id, field]) =>
      $(id).addEventListener('input', (e) => {
        digitsOnly(e);
        call('dn_set_field', [field, e.target.value]);
        state = JSON.parse(call('dn_state'));
        renderWays();
        renderReport();
        syncAddress();
      }));
    const setArray = () => {
      call('dn_set_array', [$('arrayLevel').selectedIndex, $('spares').value]);
      state = JSON.parse(call('dn_state'));
      renderPlan();
      renderReport();
      syncAddress();
    };
    $('arrayLevel').addEventListener('change', setArray);
    $('spares').addEventListener('input', (e) => {
      digitsOnly(e);
      setArray();
    });
    $('calculate').addEventListener('click', () => {
      const message = call('dn_calculate');
      changed();
      if (message) showMessage(message);
    });
    $('reset').addEventListener('click', () => {
      call('dn_reset');
      changed();
    });
    ['planDays', 'planHours'].forEach((id) => $(id).addEventListener('input', renderPlan));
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
    window.addEventListener('hashchange', () => {
      languageFromAddress();
      loadAddress();
    });
  }

  // For scripts and tests: a batch line answered as durnell-cli --batch answers it.
  function answer(line) {
    handDocument(line);
    return JSON.parse(call('dn_answer'));
  }

  DurnellEngine().then((module) => {
    engine = module;
    state = JSON.parse(call('dn_state'));
    if (!languageFromAddress()) languageFromBrowser();
    wire();
    loadAddress();
    window.durnell = {
      answer,
      answerAll: (lines) => lines.map(answer),
      state: () => JSON.parse(call('dn_state')),
      setupText: () => call('dn_setup_text'),
      ways: (days, hours) => JSON.parse(call('dn_ways', [days, hours])),
      bench: (count) => call('dn_bench', [count], null, 'number'),
      readyAt: performance.now(),  // since the navigation started: the first result is shown
    };
    document.documentElement.dataset.ready = 'true';
  });
})();
