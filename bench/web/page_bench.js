// The output box of the browser page at scale: the real page from disk in
// the browser engine that CMDGEN_ENGINE names (chromium, the default,
// firefox or webkit; through tests/web/browser.js, as the page's tests), its Generate button clicked with the initial template
// and the end number set for N blocks, timed from the click (or, where the
// page asks first, from the click on Yes) until the first frame that shows
// the run's last block at the bottom of the box, and until the whole run is
// in the box, laid out and painted. Then the time Copy takes to read the box
// back, and the time to make the same run into a file (from the click on
// 保存为文件 until the file is handed to the browser), timed first.
//
// With --paste BYTES instead: a paste of that many bytes of switch commands
// into the template box with Ctrl+V, its lines ended by LF, by CR LF and by
// CR, timed from the key until the box holds the text.
//
// The controls and the initial texts come from the window's layout, through
// window_facts, as the page's tests take them.
//
// Usage: node bench/web/page_bench.js PAGE [--repeat R] [BLOCKS...]
//        node bench/web/page_bench.js PAGE [--repeat R] --paste BYTES
//        (default 3 runs of 4094, 20000 and 100000 blocks; NODE_PATH must
//        hold the tests' drivers, build/tests/web/node/node_modules,
//        CMDGEN_WINDOW_FACTS must name the window_facts program)
'use strict';

const path = require('node:path');
process.env.CMDGEN_PAGE = process.argv[2];
if (!process.env.CMDGEN_WINDOW_FACTS) {
  throw new Error('CMDGEN_WINDOW_FACTS must name the window_facts program, build/bin/window_facts');
}
const {openPage, ids, byId, ENGINE} = require(path.join(__dirname, '../../tests/web/browser.js'));
const {windowFacts, asBoxText} = require(path.join(__dirname, '../../tests/web/support.js'));

// The template and start list that the window starts with; the runs set the
// end number only.
const initialText = (id) => windowFacts().controls.find((control) => control.name === id).text;
const TEMPLATE = initialText(ids.template);
const START = initialText(ids.start);
const FIRST = Number(START.split(',')[0]);

async function main() {
  const args = process.argv.slice(3);
  let repeat = 3;
  let pasteBytes = 0;
  const sizes = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--repeat') repeat = Number(args[++i]);
    else if (args[i] === '--paste') pasteBytes = Number(args[++i]);
    else sizes.push(Number(args[i]));
  }
  if (pasteBytes > 0) return pastes(pasteBytes, repeat);
  if (sizes.length === 0) sizes.push(4094, 20000, 100000);

  console.log(`${ENGINE}:`);
  console.log('| Blocks | Text | Click to end in view | Click to whole run in place | ' +
              'Read back (Copy) | Made into a file |');
  console.log('|---:|---:|---:|---:|---:|---:|');
  for (const blocks of sizes) {
    const times = {end: [], shown: [], read: [], file: []};
    let bytes = 0;
    for (let round = 0; round < repeat; ++round) {
      // A fresh browser for every run, so that no run inherits another's memory.
      const session = await openPage();
      const {page} = session;
      const end = String(FIRST + blocks - 1);
      await page.fill(byId(ids.end), end);
      bytes = await page.evaluate((run) => window.cmdgen.measure(...run).bytes,
                                  [TEMPLATE, START, end]);
      // The run's last block, as the box shows it: the one block whose start
      // numbers are those of the last step.
      const lastStart = START.split(',').map((start) => Number(start) + blocks - 1).join(',');
      const lastBlock = asBoxText(await page.evaluate(
          (run) => window.cmdgen.generate(...run), [TEMPLATE, lastStart, end]));

      // The file first, while the box is empty.
      await page.download(async () => {
        await page.evaluate((save) => {
          window.benchStart = performance.now();
          document.getElementById(save).click();
        }, ids.save);
        if (await page.isVisible('#RunQuestion')) await page.click('#RunQuestion button[value="yes"]');
        times.file.push(await page.evaluate(async () => {
          await window.cmdgen.idle();
          return performance.now() - window.benchStart;
        }));
      });

      // Looks at every frame for the run's last block at the bottom of the box.
      await page.evaluate(([last, output, generate]) => {
        window.endInView = null;
        const box = document.getElementById(output);
        const look = () => {
          if (box.value.endsWith(last) && box.scrollHeight - box.clientHeight - box.scrollTop <= 1) {
            // After the layout that this look forced, as the paint that follows.
            window.endInView = performance.now();
          } else {
            requestAnimationFrame(look);
          }
        };
        requestAnimationFrame(look);
        window.benchStart = performance.now();
        document.getElementById(generate).click();
      }, [lastBlock, ids.output, ids.generate]);
      if (await page.isVisible('#RunRefusal')) {
        // Beyond what the page puts into the box: the file alone.
        times.end.push(NaN);
        times.shown.push(NaN);
        times.read.push(NaN);
        await session.close();
        continue;
      }
      if (await page.isVisible('#RunQuestion')) {
        await page.evaluate(() => {
          window.benchStart = performance.now();
          document.querySelector('#RunQuestion button[value="yes"]').click();
        });
      }
      times.shown.push(await page.evaluate(async () => {
        await window.cmdgen.idle();
        await new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 0)));
        return performance.now() - window.benchStart;
      }));
      times.end.push(await page.evaluate(() => window.endInView - window.benchStart));
      times.read.push(await page.evaluate((output) => {
        const start = performance.now();
        const text = document.getElementById(output).value.replace(/\n/g, '\r\n');
        return text.length > 0 ? performance.now() - start : -1;
      }, ids.output));
      await session.close();
    }
    const shown = Number.isNaN(times.shown[0])
        ? 'refused | refused | —'
        : `${Math.round(median(times.end))} ms ${range(times.end)} | ` +
          `${Math.round(median(times.shown))} ms ${range(times.shown)} | ` +
          `${Math.round(median(times.read))} ms`;
    console.log(`| ${blocks.toLocaleString('en')} | ${(bytes / 1048576).toFixed(1)} MiB | ${shown} | ` +
                `${Math.round(median(times.file))} ms ${range(times.file)} |`);
  }
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const range = (list) => `(${Math.round(Math.min(...list))}–${Math.round(Math.max(...list))})`;

async function pastes(bytes, repeat) {
  console.log(`${ENGINE}:`);
  console.log('| Paste | Line ends | Ctrl+V to text in the box |');
  console.log('|---:|---|---:|');
  for (const [name, lineEnd] of [['LF', '\n'], ['CR LF', '\r\n'], ['CR', '\r']]) {
    const times = [];
    for (let round = 0; round < repeat; ++round) {
      const session = await openPage();
      const {page} = session;
      await page.evaluate(([size, end]) => {
        const lines = [];
        for (let i = 0, made = 0; made < size; ++i) {
          lines.push(`interface GigabitEthernet0/0/${i}`);
          made += lines[i].length + end.length;
        }
        window.pasteLength = lines.join('\n').length;
        return navigator.clipboard.writeText(lines.join(end));
      }, [bytes, lineEnd]);
      await page.focus(byId(ids.template));
      await page.keyboard.press('Control+A');
      await page.evaluate(() => { window.benchStart = performance.now(); });
      await page.keyboard.press('Control+V');
      times.push(await page.evaluate(async (template) => {
        const box = document.getElementById(template);
        while (box.value.length !== window.pasteLength) {
          await new Promise((later) => setTimeout(later, 1));
        }
        return performance.now() - window.benchStart;
      }, ids.template));
      await session.close();
    }
    const shown = bytes < 1e6 ? `${Math.round(bytes / 1e3)} KB` : `${(bytes / 1e6).toFixed(1)} MB`;
    console.log(`| ${shown} | ${name} | ${Math.round(median(times))} ms ` +
                `${range(times)} |`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
