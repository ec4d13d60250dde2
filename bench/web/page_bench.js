// The output box of the browser page at scale: the real page from disk in
// headless Chromium, its Generate button clicked with the initial template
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
// Usage: node bench/web/page_bench.js PAGE [--repeat R] [BLOCKS...]
//        node bench/web/page_bench.js PAGE [--repeat R] --paste BYTES
//        (default 3 runs of 4094 and 100000 blocks; NODE_PATH must hold
//        playwright-core, CMDGEN_CHROMIUM may name the browser)
'use strict';

const path = require('node:path');
process.env.CMDGEN_PAGE = process.argv[2];
const {openPage, byId} = require(path.join(__dirname, '../../tests/web/browser.js'));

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
  if (sizes.length === 0) sizes.push(4094, 100000);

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
      await page.fill(byId('编辑框_终止数'), String(1124 + blocks - 1));
      bytes = await page.evaluate(() => window.cmdgen.measure(
          'vlan {1}\r\nport Ethernet0/0/{2}\r\nquit', '1124,1',
          document.getElementById('编辑框_终止数').value).bytes);

      // The file first, while the box is empty.
      const download = page.waitForEvent('download');
      await page.evaluate(() => {
        window.benchStart = performance.now();
        document.getElementById('保存为文件').click();
      });
      if (await page.isVisible('#RunQuestion')) await page.click('#RunQuestion button[value="yes"]');
      times.file.push(await page.evaluate(async () => {
        await window.cmdgen.idle();
        return performance.now() - window.benchStart;
      }));
      await download;

      // Looks at every frame for the run's last block at the bottom of the box.
      await page.evaluate((last) => {
        window.endInView = null;
        const box = document.getElementById('编辑框2');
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
        document.getElementById('按钮1').click();
      }, `vlan ${1124 + blocks - 1}\nport Ethernet0/0/${blocks}\nquit\n`);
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
      times.read.push(await page.evaluate(() => {
        const start = performance.now();
        const text = document.getElementById('编辑框2').value.replace(/\n/g, '\r\n');
        return text.length > 0 ? performance.now() - start : -1;
      }));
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
      await page.focus(byId('编辑框1'));
      await page.keyboard.press('Control+A');
      await page.evaluate(() => { window.benchStart = performance.now(); });
      await page.keyboard.press('Control+V');
      times.push(await page.evaluate(async () => {
        const box = document.getElementById('编辑框1');
        while (box.value.length !== window.pasteLength) {
          await new Promise((later) => setTimeout(later, 1));
        }
        return performance.now() - window.benchStart;
      }));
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
