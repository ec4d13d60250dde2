// The page around the engine and the window core: what only a page has
// (the DOM events of the window's commands and keys, the clipboard, the
// dialogs of the question and the notice, saving a run as a file, the
// command queue, the run-options panel's DOM) and the script interface
// window.cmdgen. The window's rules
// and texts come from the core through the glue (web/glue.h), the window's
// controls from its layout and the glue's codes from its headers
// (web/make_shell.cc). Runs before the engine's loader, in its scope, so
// that the window works even where the engine cannot load; it uses what the
// loader defines (HEAPU8, HEAPU32, HEAPF64, _malloc, _free and the cmdgen_*
// exports) only once the engine is ready.
(function () {
  'use strict';

  // The glue's codes (MEASURE_*, NO_BLOCK_*, SINK_*, PAGE_*, TEXT_*,
  // FORMAT_*, KEY_*, ACTION_* and PANEL_CONTROL_*) come from web/glue.h and
  // the window core's keys, as constants that make_shell writes before this
  // script.

  // A JavaScript string holds at most 2^29 - 24 UTF-16 units in Chromium.
  const STRING_MAX_UNITS = (1 << 29) - 24;

  const FILE_NAME = 'cmdgen.txt';

  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

  // ---------------------------------------------------------------------
  // The engine

  let resolveReady;
  let rejectReady;
  const ready = new Promise(function (resolve, reject) {
    resolveReady = resolve;
    rejectReady = reject;
  });
  let engineReady = false;
  let engineFailure = null;

  Module['onRuntimeInitialized'] = function () {
    learnWindow();
    engineReady = true;
    resolveReady();
  };
  // Scripts that wait for cmdgen.ready see a failure; the page itself
  // reports it in its status line.
  ready.catch(function () {});
  Module['onAbort'] = function (what) {
    engineFailure = String(what);
    engineReady = false;
    rejectReady(new Error('cmdgen: the engine stopped: ' + engineFailure));
    if (hasWebAssembly) showStatus('引擎出错，请重新打开本页（各框内容未受影响）。', true);
  };

  // A browser whose policy turns the JavaScript compiler off has no
  // WebAssembly either, so the engine cannot load there: the page says so
  // where the usage note is, and the boxes, Copy and Clear still work.
  const hasWebAssembly = typeof WebAssembly === 'object';
  const NO_WEBASSEMBLY_NOTE = '本浏览器未启用 WebAssembly（可能已被策略或安全设置关闭），' +
      '本页无法生成内容。\n\n请在允许 WebAssembly 的浏览器中打开本页，或使用桌面版 cmdgen ' +
      '或命令行工具 cmdgen-cli。\n\n各框仍可编辑，“复制到剪辑板”和“清除内容”照常可用。';
  const NO_WEBASSEMBLY_STATUS = '本浏览器未启用 WebAssembly，无法生成，详见右侧说明。';

  // The piece handler of the run under way; cmdgen_take_piece calls it.
  let takePiece = null;
  Module['cmdgenTakePiece'] = function (bytes) {
    return takePiece(bytes) === false ? 0 : 1;
  };

  function checkEngine() {
    if (engineFailure !== null) throw new Error('cmdgen: the engine stopped: ' + engineFailure);
    if (!engineReady) throw new Error('cmdgen: the engine is still loading; wait for cmdgen.ready');
  }

  // Plans the run of three texts; the caller frees it with _cmdgen_plan_free.
  function planRun(templateText, startList, endNumber) {
    checkEngine();
    const texts = [templateText, startList, endNumber].map(function (text) {
      return encoder.encode(text);
    });
    const places = [];
    try {
      for (const bytes of texts) {
        const place = _malloc(Math.max(bytes.length, 1));
        if (place === 0) throw new Error('cmdgen: no memory for the texts of the run');
        places.push(place);
        HEAPU8.set(bytes, place);
      }
      const run = _cmdgen_plan(places[0], texts[0].length, places[1], texts[1].length, places[2],
                               texts[2].length);
      if (run === 0) throw new Error('cmdgen: no memory for the run');
      return run;
    } finally {
      places.forEach(function (place) { _free(place); });
    }
  }

  // Hands the planned run to `use` and frees it afterwards, however `use`
  // ends; `use` may be asynchronous.
  function withRun(texts, use) {
    const run = planRun(texts[0], texts[1], texts[2]);
    let result;
    try {
      result = use(run);
    } catch (error) {
      _cmdgen_plan_free(run);
      throw error;
    }
    if (result instanceof Promise) {
      return result.finally(function () { _cmdgen_plan_free(run); });
    }
    _cmdgen_plan_free(run);
    return result;
  }

  function measureRun(run) {
    const at = _cmdgen_measure(run) >> 3;
    return {
      blocks: HEAPF64[at + MEASURE_BLOCKS],
      bytes: HEAPF64[at + MEASURE_BYTES],
      lineBreaks: HEAPF64[at + MEASURE_LINE_BREAKS],
      exact: HEAPF64[at + MEASURE_EXACT] !== 0,
      whyNoBlock: HEAPF64[at + MEASURE_WHY_NO_BLOCK],
    };
  }

  // Makes the run and hands each piece, a view of the engine's memory that
  // is valid only during the call, to `take`.
  function makeRun(run, take) {
    takePiece = take;
    try {
      // In the pieces that the desktop window appends.
      return _cmdgen_generate(run, 0) === 1;
    } finally {
      takePiece = null;
    }
  }

  // A text that the window core made (a GlueText of web/glue.h).
  function coreText(made) {
    const at = made >> 2;
    return decoder.decode(HEAPU8.subarray(HEAPU32[at], HEAPU32[at] + HEAPU32[at + 1]));
  }

  // Passes a text to the window core as UTF-8 and returns what `call` makes
  // of it (its place and size in the engine's memory).
  function withCoreText(text, call) {
    const bytes = encoder.encode(text);
    const place = _malloc(Math.max(bytes.length, 1));
    if (place === 0) throw new Error('cmdgen: no memory for the text');
    try {
      HEAPU8.set(bytes, place);
      return call(place, bytes.length);
    } finally {
      _free(place);
    }
  }

  // ---------------------------------------------------------------------
  // The window

  const byName = function (name) { return document.getElementById(name); };
  const mainWindow = byName('MainWindow');
  // The boxes and buttons by what the commands know them as (the shell is
  // made from the window's layout).
  const boxAs = function (role) { return document.querySelector('[data-box="' + role + '"]'); };
  const buttonFor = function (role) {
    return document.querySelector('[data-command="' + role + '"]');
  };
  const templateBox = boxAs('template');
  const outputBox = boxAs('output');
  const startBox = boxAs('start-list');
  const endBox = boxAs('end-number');
  const status = byName('status');
  // The window's controls by their index in the window core's layout,
  // whose names are their ids; learnt once the engine is ready.
  let controls = [];

  function learnWindow() {
    controls = [];
    for (let name; (name = _cmdgen_control_name(controls.length)) !== 0;) {
      controls.push(byName(coreText(name)));
    }
  }

  // A multi-line box's content with its lines broken by "\r\n", as the
  // desktop window reads it; a text area keeps "\n" only. A LINE SEPARATOR
  // or PARAGRAPH SEPARATOR shows as a line break there, so it is one here.
  function multiLineContent(box) {
    return box.value.replace(/[\n\u2028\u2029]/g, '\r\n');
  }

  // A text for a multi-line box: each "\r\n", lone "\r" and lone "\n" one
  // "\n".
  function boxText(text) {
    return text.replace(/\r\n?/g, '\n');
  }

  function runTexts() {
    return [multiLineContent(templateBox), startBox.value, endBox.value];
  }

  // Resolves once the browser has painted what has changed.
  function nextPaint() {
    return new Promise(function (painted) {
      requestAnimationFrame(function () { setTimeout(painted, 0); });
    });
  }

  // The caret at the very end of the output box, in view.
  function showOutputEnd() {
    const after = outputBox.value.length;
    outputBox.setSelectionRange(after, after);
    outputBox.scrollTop = outputBox.scrollHeight;
  }

  // A text area lays out its whole text after every change, about a tenth
  // of a second for ten thousand lines, and what the user looks for after
  // Generate is the run's end: a long text's last lines go in and are
  // painted first, and the rest goes in front of them after that.
  const SHOWN_FIRST_CHARS = 2048;

  // Appends the text at the end of the output box without touching the rest
  // of it; the caret ends after it, and any selection of the user's is
  // given up.
  async function appendToOutput(text) {
    const end = outputBox.value.length;
    let cut = 0;
    if (text.length > 2 * SHOWN_FIRST_CHARS) {
      const lineStart = text.indexOf('\n', text.length - SHOWN_FIRST_CHARS) + 1;
      if (lineStart > 0 && lineStart < text.length) cut = lineStart;
    }
    const last = text.slice(cut);
    outputBox.setRangeText(last, end, end, 'end');
    showOutputEnd();
    if (cut === 0) return;
    await nextPaint();
    // The last lines stand where they went in, unless the user has changed
    // the box in front of them meanwhile.
    let at = end;
    if (outputBox.value.substr(end, last.length) !== last) {
      at = outputBox.value.lastIndexOf(last);
      if (at < 0) at = outputBox.value.length;
    }
    outputBox.setRangeText(text.slice(0, cut), at, at, 'preserve');
    showOutputEnd();
  }

  function showStatus(text, isError) {
    status.textContent = text;
    status.classList.toggle('error', Boolean(isError));
  }

  // Shows that the page is busy and lets the browser paint that before
  // `work` holds the page; takes it back however `work` ends.
  async function whileBusy(shown, work) {
    if (!shown) return work();
    document.documentElement.classList.add('busy');
    showStatus('正在生成，请稍候……');
    try {
      await nextPaint();
      return await work();
    } finally {
      document.documentElement.classList.remove('busy');
      if (status.textContent === '正在生成，请稍候……') showStatus('');
    }
  }

  // A modal box with the given buttons; resolves to the value of the button
  // chosen. `cancel` is the answer of Esc, `first` has the focus.
  function askInDialog(id, text, first, cancel) {
    const dialog = byName(id);
    byName(id + '-text').textContent = boxText(text);
    const buttons = Array.from(dialog.querySelectorAll('button'));
    return new Promise(function (answer) {
      function finish(value) {
        dialog.removeEventListener('cancel', onCancel);
        dialog.removeEventListener('keydown', onKey);
        buttons.forEach(function (button) { button.onclick = null; });
        dialog.close();
        answer(value);
      }
      function onCancel(event) {
        event.preventDefault();
        finish(cancel);
      }
      function onKey(event) {
        if (event.ctrlKey || event.metaKey) return;
        const key = event.key.toUpperCase();
        const chosen = buttons.find(function (button) {
          return button.getAttribute('aria-keyshortcuts') === key;
        });
        if (chosen) {
          event.preventDefault();
          finish(chosen.value);
        }
      }
      buttons.forEach(function (button) {
        button.onclick = function () { finish(button.value); };
      });
      dialog.addEventListener('cancel', onCancel);
      dialog.addEventListener('keydown', onKey);
      dialog.showModal();
      dialog.querySelector('button[value="' + first + '"]').focus();
    });
  }

  // Yes or No, No being the default and the answer of Esc.
  async function askToContinue(question) {
    return (await askInDialog('RunQuestion', question, 'no', 'no')) === 'yes';
  }

  async function showRefusal(message) {
    await askInDialog('RunRefusal', message, 'ok', 'ok');
  }

  async function generateIntoOutput() {
    const texts = runTexts();
    await withWindowRun(texts, async function (run) {
      if (await refusedByPanel(run)) return;
      const size = measureRun(run);
      // No step: the box is not touched at all.
      if (size.blocks === 0) return;
      const decision = _cmdgen_page_decision(run, SINK_OUTPUT_BOX);
      if (decision === PAGE_REFUSE) {
        await showRefusal(coreText(_cmdgen_page_text(run, TEXT_BOX_REFUSAL)));
        return;
      }
      if (decision === PAGE_ASK &&
          !(await askToContinue(coreText(_cmdgen_page_text(run, TEXT_QUESTION))))) {
        return;
      }
      await whileBusy(_cmdgen_page_busy(run) === 1, async function () {
        const pieces = [];
        makeRun(run, function (bytes) { pieces.push(boxText(decoder.decode(bytes))); });
        await appendToOutput(pieces.join(''));
        // Lay the box out while the page shows that it is busy.
        void outputBox.scrollHeight;
      });
    });
  }

  // Puts the text on the clipboard with its "\r\n" intact: through the
  // clipboard interface, or where that is refused, through a copy event.
  // A failure is silent, as in the desktop window.
  async function setClipboardText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      // Called before anything is awaited, inside the click that asked.
      const written = navigator.clipboard.writeText(text);
      try {
        await written;
        return true;
      } catch (error) {
        // Refused (no focus, no permission): the copy event below.
      }
    }
    let copied = false;
    const onCopy = function (event) {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
      copied = true;
    };
    document.addEventListener('copy', onCopy);
    try {
      document.execCommand('copy');
    } catch (error) {
      copied = false;
    } finally {
      document.removeEventListener('copy', onCopy);
    }
    return copied;
  }

  async function copyOutputToClipboard() {
    await setClipboardText(multiLineContent(outputBox));
  }

  function clearOutput() {
    outputBox.value = '';
  }

  let savedUrl = null;

  async function saveRunAsFile() {
    const texts = runTexts();
    await withWindowRun(texts, async function (run) {
      if (await refusedByPanel(run)) return;
      const size = measureRun(run);
      if (size.blocks === 0) {
        showStatus(size.whyNoBlock === NO_BLOCK_NO_START_MEMBER
                       ? '没有起始数，没有可保存的内容。'
                       : size.whyNoBlock === NO_BLOCK_END_BEFORE_FIRST
                           ? '终止数小于起始数，没有可保存的内容。'
                           : '没有可保存的内容。');
        return;
      }
      const decision = _cmdgen_page_decision(run, SINK_FILE);
      if (decision === PAGE_REFUSE) {
        await showRefusal(coreText(_cmdgen_page_text(run, TEXT_FILE_REFUSAL)));
        return;
      }
      if (decision === PAGE_ASK &&
          !(await askToContinue(coreText(_cmdgen_page_text(run, TEXT_QUESTION))))) {
        return;
      }
      const file = await whileBusy(_cmdgen_page_busy(run) === 1, function () {
        // Copies of the pieces, never one string of the whole run.
        const parts = [];
        makeRun(run, function (bytes) { parts.push(bytes.slice()); });
        return new Blob(parts, {type: 'text/plain;charset=utf-8'});
      });
      if (savedUrl !== null) URL.revokeObjectURL(savedUrl);
      savedUrl = URL.createObjectURL(file);
      const link = document.createElement('a');
      link.href = savedUrl;
      link.download = FILE_NAME;
      link.click();
      showStatus('已生成 ' + FILE_NAME + '：' + coreText(_cmdgen_format(size.blocks, FORMAT_COUNT)) +
                 ' 个块，' + coreText(_cmdgen_format(file.size, FORMAT_BYTES)) + '。');
    });
  }

  // One command at a time, in the order of the clicks, as the desktop
  // window handles its queued clicks: a second Generate during a long one
  // makes a second full run afterwards. A command starts at once when none
  // is under way, so that Copy reaches the clipboard inside its click.
  let queue = Promise.resolve();
  let pending = 0;

  // `usesEngine`: the command makes a run, so it waits for the engine.
  function runCommand(command, usesEngine) {
    const report = function (error) {
      if (hasWebAssembly) showStatus('运行时出错：' + error.message, true);
      else showStatus(NO_WEBASSEMBLY_STATUS, true);
    };
    // What the status line told of an earlier command is stale now.
    const start = function () {
      showStatus('');
      return command();
    };
    const done = pending === 0 && (engineReady || !usesEngine)
        ? start().catch(report)
        : queue.then(function () { return usesEngine ? ready : undefined; })
              .then(start).catch(report);
    ++pending;
    queue = done.finally(function () { --pending; });
  }

  // What a paste puts into a box, by the window core's rule, as the box
  // holds it.
  function pastedText(box, text) {
    const multiLine = box instanceof HTMLTextAreaElement ? 1 : 0;
    return boxText(coreText(withCoreText(text, function (place, size) {
      return _cmdgen_pasted_text(place, size, multiLine);
    })));
  }
  // Puts a text in at the caret as typing does, so that the box's own undo
  // takes it back. A text area types each line break as a paragraph of its
  // own, at a cost that grows with the box's length, so a text of many
  // lines would take time growing with the square of its size: a text with
  // line breaks goes in as one piece of markup instead, as a paste does
  // (the markup cannot carry a NUL; such a text is typed). Markup that ends
  // with a line break leaves the caret in front of it, so the caret is put
  // after the text, where typing it would leave it.
  function typeIn(box, text) {
    if (text.indexOf('\n') >= 0 && text.indexOf('\0') < 0) {
      const start = Math.min(box.selectionStart, box.selectionEnd);
      const markup = text.replace(/[&<>]/g, function (c) {
        return c === '&' ? '&amp;' : c === '<' ? '&lt;' : '&gt;';
      });
      if (document.execCommand('insertHTML', false, markup)) {
        box.setSelectionRange(start + text.length, start + text.length);
        return;
      }
    }
    document.execCommand('insertText', false, text);
  }
  [templateBox, outputBox, startBox, endBox].forEach(function (box) {
    box.addEventListener('paste', function (event) {
      const text = event.clipboardData && event.clipboardData.getData('text/plain');
      // Before the engine is there, the browser's own paste.
      if (typeof text !== 'string' || !engineReady) return;
      const pasted = pastedText(box, text);
      // The browser's own paste makes each CR LF and lone CR one line break,
      // undoably and in time linear to the text: where that is the rule's
      // result too, it does the paste.
      if (pasted === text || pasted === boxText(text)) return;
      event.preventDefault();
      typeIn(box, pasted);
    });
  });

  buttonFor('generate').addEventListener('click', function () {
    runCommand(generateIntoOutput, true);
  });
  buttonFor('copy').addEventListener('click', function () {
    runCommand(copyOutputToClipboard, false);
  });
  buttonFor('clear').addEventListener('click', function () {
    runCommand(async function () { clearOutput(); }, false);
  });
  byName('保存为文件').addEventListener('click', function () { runCommand(saveRunAsFile, true); });

  // The window's Tab goes round the window's own controls, so the keyboard
  // reaches 保存为文件 through Ctrl+S, anywhere on the page but a question.
  document.addEventListener('keydown', function (event) {
    if (event.key.toLowerCase() !== 's' || !(event.ctrlKey || event.metaKey) || event.altKey ||
        event.shiftKey || event.isComposing || document.querySelector('dialog[open]')) {
      return;
    }
    event.preventDefault();
    runCommand(saveRunAsFile, true);
  });

  // The key that the window looks at. WebKitGTK reports Shift+Tab's key as
  // "Unidentified" (its code is "Tab"): a key that names nothing is taken by
  // its place on the keyboard, where that is one of the window's keys.
  function keyOf(event) {
    if (event.key === 'Unidentified' && /^(Tab|Enter|Escape|F1)$/.test(event.code)) return event.code;
    return event.key;
  }

  function keyCode(key) {
    switch (key) {
      case 'Tab': return KEY_TAB;
      case 'Enter': return KEY_ENTER;
      case 'Escape': return KEY_ESCAPE;
      case 'F1': return KEY_F1;
      default: return key.length === 1 && key !== ' ' ? KEY_CHARACTER : KEY_OTHER;
    }
  }

  // The keys that the window looks at before the focused control gets them,
  // as the window core decides. Esc would close the desktop window; a page
  // cannot close its tab, so there it reaches the control.
  mainWindow.addEventListener('keydown', function (event) {
    const focused = controls.indexOf(document.activeElement);
    if (focused < 0 || event.isComposing) return;
    const action = _cmdgen_decide_key(keyCode(keyOf(event)), event.shiftKey, event.ctrlKey,
                                      event.altKey, focused);
    if (action === ACTION_FOCUS_NEXT || action === ACTION_FOCUS_PREVIOUS) {
      event.preventDefault();
      controls[_cmdgen_next_in_tab_order(focused, action === ACTION_FOCUS_PREVIOUS)].focus();
    } else if (action === ACTION_SWALLOW) {
      event.preventDefault();
    }
  }, true);

  if (!hasWebAssembly) {
    const note = document.querySelector('#client .note');
    note.textContent = NO_WEBASSEMBLY_NOTE;
    note.classList.add('error');
  }

  // At start the focus is where the window core puts it, the first control
  // of the tab order (marked in the shell), and a box's caret stands at its
  // beginning.
  const focusedFirst = document.querySelector('#client [autofocus]');
  if (focusedFirst) {
    focusedFirst.focus();
    if (focusedFirst.setSelectionRange) focusedFirst.setSelectionRange(0, 0);
  }

  // ---------------------------------------------------------------------
  // The run-options panel: a second window beside the main one, whose
  // layout, texts, tab order, keys and judging come from the window core
  // (window/options_panel.h) through the glue; the fields' texts are kept
  // there by placeholder number. Its options apply exactly while it is
  // shown.

  const optionsPanel = byName('OptionsPanel');
  const panelRows = byName('panel-rows');
  const panelStatus = byName('panel-status');
  const panelSwitch = byName('运行选项');
  // One control of each cmdgen::PanelControlKind, in its order (the shell).
  const panelKinds = byName('panel-kinds').content.children;
  let panelRowCount = -1;
  // The field that keeps a run from being made, as the panel last judged.
  let panelProblem = null;
  // Where the focus goes back to in either window.
  let lastMainFocus = null;
  let lastPanelField = null;

  function panelShown() {
    return !optionsPanel.hidden;
  }

  function isPanelField(element) {
    return element instanceof HTMLElement && element.dataset.kind !== undefined &&
        optionsPanel.contains(element);
  }

  function panelField(kind, placeholder) {
    return optionsPanel.querySelector('[data-kind="' + kind + '"][data-placeholder="' +
                                      placeholder + '"]');
  }

  // Three texts of the page in the engine's memory for `call`, which gets
  // each one's place and size.
  function withCoreTexts(texts, call) {
    const bytes = texts.map(function (text) { return encoder.encode(text); });
    const places = [];
    try {
      for (const each of bytes) {
        const place = _malloc(Math.max(each.length, 1));
        if (place === 0) throw new Error('cmdgen: no memory for the texts');
        places.push(place);
        HEAPU8.set(each, place);
      }
      return call(places[0], bytes[0].length, places[1], bytes[1].length, places[2],
                  bytes[2].length);
    } finally {
      places.forEach(function (place) { _free(place); });
    }
  }

  // The run of the window's Generate, with the panel's options while it is
  // shown, handed to `use` and freed afterwards as withRun frees its run.
  function withWindowRun(texts, use) {
    checkEngine();
    const run = withCoreTexts(texts, function (t, tSize, s, sSize, e, eSize) {
      return _cmdgen_plan_window(t, tSize, s, sSize, e, eSize, panelShown() ? 1 : 0);
    });
    if (run === 0) throw new Error('cmdgen: no memory for the run');
    let result;
    try {
      result = use(run);
    } catch (error) {
      _cmdgen_plan_free(run);
      throw error;
    }
    return Promise.resolve(result).finally(function () { _cmdgen_plan_free(run); });
  }

  // A run that a field of the panel keeps from being made: the field is
  // marked, and the refusal names it; nothing is written.
  async function refusedByPanel(run) {
    const refusal = _cmdgen_run_refusal(run);
    if (refusal === 0) return false;
    const text = coreText(refusal);
    judgePanel();
    await showRefusal(text);
    return true;
  }

  // Hands a field's text, or the item chosen in a format drop-down, to the
  // core.
  function keepPanelField(field) {
    if (!engineReady) return;
    const isList = field instanceof HTMLSelectElement;
    withCoreText(isList ? '' : field.value, function (place, size) {
      _cmdgen_panel_set_field(Number(field.dataset.kind), Number(field.dataset.placeholder), place,
                              size, isList ? field.selectedIndex : 0);
    });
  }

  // The rows for the start list as it stands, one per placeholder, each
  // field showing what was kept for its placeholder; made again only when
  // their number changes.
  function updatePanelRows() {
    if (!engineReady) return;
    const rows = withCoreText(startBox.value, function (place, size) {
      return _cmdgen_panel_rows(place, size);
    });
    if (rows === panelRowCount) return;
    panelRowCount = rows;
    const made = document.createDocumentFragment();
    for (let index = 0, at; (at = _cmdgen_panel_control(rows, index)) !== 0; ++index) {
      const figures = Array.from(HEAP32.subarray(at >> 2, (at >> 2) + PANEL_CONTROL_FIGURES));
      if (figures[PANEL_CONTROL_IN_ROWS] === 0) continue;
      const text = coreText(_cmdgen_panel_control_text(rows, index));
      const control = panelKinds[figures[PANEL_CONTROL_KIND]].cloneNode(true);
      ['left', 'top', 'width', 'height'].forEach(function (side, at) {
        control.style[side] = figures[PANEL_CONTROL_LEFT + at] + 'px';
      });
      const kind = figures[PANEL_CONTROL_FIELD];
      if (kind < 0) {
        control.textContent = text;
      } else {
        const placeholder = figures[PANEL_CONTROL_PLACEHOLDER];
        control.dataset.kind = kind;
        control.dataset.placeholder = placeholder;
        control.setAttribute('aria-label', text);
        if (control instanceof HTMLSelectElement) {
          control.selectedIndex = _cmdgen_panel_format(placeholder);
        } else {
          control.value = coreText(_cmdgen_panel_field_text(kind, placeholder));
        }
      }
      made.appendChild(control);
    }
    panelRows.replaceChildren(made);
    markPanelProblem();
  }

  // Judges the fields with the window's boxes, as Generate would.
  function judgePanel() {
    if (!engineReady) return;
    const at = withCoreTexts(runTexts(), _cmdgen_panel_judge);
    panelProblem = at === 0 ? null : {
      kind: HEAP32[at >> 2],
      placeholder: HEAP32[(at >> 2) + 1],
      text: coreText(_cmdgen_panel_problem_text()),
    };
    markPanelProblem();
  }

  // The refused field marked and its problem in the status line; both
  // cleared when there is none.
  function markPanelProblem() {
    optionsPanel.querySelectorAll('.refused').forEach(function (field) {
      field.classList.remove('refused');
      field.removeAttribute('aria-invalid');
    });
    const field = panelProblem && panelField(panelProblem.kind, panelProblem.placeholder);
    if (field) {
      field.classList.add('refused');
      field.setAttribute('aria-invalid', 'true');
    }
    panelStatus.textContent = panelProblem ? panelProblem.text : '';
  }

  // Beside the main window, level with its top; the page scrolls sideways
  // where the browser's window is too narrow for both.
  function placePanel() {
    const frame = mainWindow.getBoundingClientRect();
    optionsPanel.style.left = (frame.right + window.scrollX + 8) + 'px';
    optionsPanel.style.top = (frame.top + window.scrollY) + 'px';
  }

  // Opens the panel, or gives it the focus when it is shown: to the field
  // that had it last, else the first of its tab order.
  function openPanel() {
    if (!panelShown()) {
      optionsPanel.hidden = false;
      panelSwitch.setAttribute('aria-checked', 'true');
      placePanel();
      updatePanelRows();
    }
    const field = lastPanelField && lastPanelField.isConnected ? lastPanelField
        : panelRows.querySelector('[data-kind]') || optionsPanel.querySelector('[data-kind]');
    field.focus();
  }

  // Closes the panel; where it had the focus, the focus goes back to the
  // main window's control that had it last.
  function closePanel() {
    if (!panelShown()) return;
    const hadFocus = optionsPanel.contains(document.activeElement);
    optionsPanel.hidden = true;
    panelSwitch.setAttribute('aria-checked', 'false');
    if (hadFocus) {
      const back = lastMainFocus && lastMainFocus.isConnected ? lastMainFocus
          : document.querySelector('#client [autofocus]');
      if (back) back.focus();
    }
  }

  panelSwitch.addEventListener('click', function () {
    if (panelShown()) closePanel();
    else openPanel();
  });
  byName('OptionsPanel-close').addEventListener('click', closePanel);

  // F2 in the main window opens the panel, as the window core decides.
  mainWindow.addEventListener('keydown', function (event) {
    if (event.key !== 'F2' || event.isComposing) return;
    const focused = controls.indexOf(document.activeElement);
    if (focused < 0) return;
    if (_cmdgen_decide_key(KEY_F2, event.shiftKey, event.ctrlKey, event.altKey, focused) ===
        ACTION_OPEN_OPTIONS_PANEL) {
      event.preventDefault();
      openPanel();
    }
  }, true);

  // The panel's keys, as the window core decides: Tab along its tab order,
  // F2 and Esc close it, Enter moves nothing.
  optionsPanel.addEventListener('keydown', function (event) {
    if (!engineReady || event.isComposing) return;
    const key = event.key === 'F2' ? KEY_F2 : keyCode(event.key);
    const action = _cmdgen_decide_panel_key(key, event.shiftKey, event.ctrlKey, event.altKey);
    if (action === ACTION_FOCUS_NEXT || action === ACTION_FOCUS_PREVIOUS) {
      event.preventDefault();
      // From a control that is no field (placeholder 0 is no row's), the
      // first or the last field.
      const from = isPanelField(document.activeElement) ? document.activeElement.dataset
          : {kind: 0, placeholder: 0};
      const at = _cmdgen_panel_next_field(panelRowCount, Number(from.kind),
                                          Number(from.placeholder),
                                          action === ACTION_FOCUS_PREVIOUS) >> 2;
      const next = panelField(HEAP32[at], HEAP32[at + 1]);
      if (next) next.focus();
    } else if (action === ACTION_CLOSE_WINDOW) {
      event.preventDefault();
      closePanel();
    } else if (action === ACTION_SWALLOW) {
      event.preventDefault();
    }
  }, true);

  optionsPanel.addEventListener('input', function (event) {
    if (isPanelField(event.target)) keepPanelField(event.target);
  });
  optionsPanel.addEventListener('change', function (event) {
    if (isPanelField(event.target)) keepPanelField(event.target);
  });
  mainWindow.addEventListener('focusin', function (event) {
    if (controls.indexOf(event.target) >= 0) lastMainFocus = event.target;
  });
  optionsPanel.addEventListener('focusin', function (event) {
    if (isPanelField(event.target)) lastPanelField = event.target;
  });
  // A field is judged as the user leaves it.
  optionsPanel.addEventListener('focusout', function (event) {
    if (isPanelField(event.target)) judgePanel();
  });
  // A right-click on the main window's background, outside its boxes and
  // buttons, shows the one-item menu that opens the panel; anywhere else the
  // browser's own menu.
  const panelMenu = byName('panel-menu');
  const panelMenuItem = panelMenu.querySelector('button');
  function closePanelMenu() {
    panelMenu.hidden = true;
  }
  mainWindow.addEventListener('contextmenu', function (event) {
    if (event.target.closest('textarea, input, button')) return;
    event.preventDefault();
    panelMenu.style.left = event.pageX + 'px';
    panelMenu.style.top = event.pageY + 'px';
    panelMenu.hidden = false;
    panelMenuItem.focus();
  });
  panelMenuItem.addEventListener('click', function () {
    closePanelMenu();
    openPanel();
  });
  // The menu goes as soon as anything else is chosen; Esc gives the focus back.
  panelMenuItem.addEventListener('blur', closePanelMenu);
  panelMenu.addEventListener('keydown', function (event) {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    closePanelMenu();
    if (lastMainFocus) lastMainFocus.focus();
  });
  startBox.addEventListener('input', updatePanelRows);
  // What was typed into 块数 before the engine was there, and the rows.
  ready.then(function () {
    optionsPanel.querySelectorAll('[data-kind]').forEach(keepPanelField);
    updatePanelRows();
  }, function () {});

  // ---------------------------------------------------------------------
  // The script interface

  function checkTexts(name, args) {
    if (args.length !== 3) throw new TypeError('cmdgen.' + name + ': three texts, template, start and end');
    for (const text of args) {
      if (typeof text !== 'string') throw new TypeError('cmdgen.' + name + ': the texts must be strings');
    }
  }

  /**
   * The engine of the page, for scripts. The texts are passed to the engine
   * unchanged: break the template's lines with "\r\n" to get what the
   * window's Generate writes.
   *
   *   await cmdgen.ready;
   *   cmdgen.generate('vlan {1}', '5', '6')  -> 'vlan 5\r\nvlan 6\r\n'
   *   cmdgen.measure('vlan {1}', '5', '6')   -> {blocks: 2, bytes: 16, lineBreaks: 2, exact: true}
   */
  window.cmdgen = Object.freeze({
    /** Resolves once the engine is loaded; rejects if it cannot be. */
    ready: ready,

    /**
     * The text that one Generate appends to an empty output box with the
     * run-options panel closed: every block followed by "\r\n". Throws a RangeError for a run longer than a
     * string can hold (save such a run as a file).
     */
    generate: function (templateText, startList, endNumber) {
      checkTexts('generate', arguments);
      return withRun([templateText, startList, endNumber], function (run) {
        const size = measureRun(run);
        if (size.bytes > STRING_MAX_UNITS) {
          throw new RangeError('cmdgen.generate: the run has ' + size.bytes +
                               ' bytes, more than a string holds');
        }
        const pieces = [];
        makeRun(run, function (bytes) { pieces.push(decoder.decode(bytes)); });
        return pieces.join('');
      });
    },

    /**
     * The run's size without making it: its blocks, the bytes of its UTF-8
     * text with the "\r\n" after each block, its line breaks, and whether
     * the bytes are exact or an upper bound that the run never exceeds.
     */
    measure: function (templateText, startList, endNumber) {
      checkTexts('measure', arguments);
      return withRun([templateText, startList, endNumber], function (run) {
        const size = measureRun(run);
        return {blocks: size.blocks, bytes: size.bytes, lineBreaks: size.lineBreaks,
                exact: size.exact};
      });
    },

    /** Resolves once the window's commands clicked so far have finished. */
    idle: function () { return queue.then(function () {}); },
  });
})();
