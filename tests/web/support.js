// What the browser tests compare the page with: cmdgen-cli's bytes, and the
// desktop window's layout and run guard texts (window_facts).
'use strict';

const {execFileSync, spawnSync} = require('node:child_process');

// The bytes that one Generate appends to an empty box, from cmdgen-cli
// (which tells of a run without blocks on standard error, and fails).
function cliBytes(templateText, startList, endNumber) {
  const run = spawnSync(process.env.CMDGEN_CLI,
                        ['-t', templateText, '-s', startList, '-e', endNumber],
                        {maxBuffer: 1 << 30});
  if (run.error) throw run.error;
  if (run.status !== 0 && run.stdout.length > 0) {
    throw new Error(`cmdgen-cli failed: ${run.stderr}`);
  }
  return run.stdout;
}

// The window's layout, and with three texts the question and refusal of
// that run, as the desktop window words them.
function windowFacts(...run) {
  return JSON.parse(execFileSync(process.env.CMDGEN_WINDOW_FACTS, run, {encoding: 'utf8'}));
}

// A text as a text area holds it: every line break one "\n".
function asBoxText(text) {
  return text.replace(/\r\n?/g, '\n');
}

// A small seeded generator (mulberry32), so that a failing case can be
// found again from its seed.
function seeded(seed) {
  let state = seed >>> 0;
  return function next() {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

module.exports = {cliBytes, windowFacts, asBoxText, seeded};
