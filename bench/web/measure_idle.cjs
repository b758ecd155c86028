// What the program's still page costs once its maze is shown, in headless
// Chromium (SwiftShader WebGL) and in headless Firefox ESR, each load of
// bin/carveLabyrinth.html?<query> in a fresh browser. Over `seconds` seconds
// after a second's rest, per second:
//   - the animation-frame callbacks the page was given, its calls on WebGL
//     and 2D contexts (every method) and its timer callbacks, counted in the
//     page from before its own scripts run;
//   - the CPU time of the browser's processes, from /proc, in % of one core:
//     all of them, and the page's own (Chromium's renderers, Firefox's tab
//     content processes) and GPU processes apart;
//   - in Chromium, the main thread's TaskDuration (Performance.getMetrics), ms.
// An empty page, loaded the same way, gives the browser's own floor.
// Prints each load, then min / median / max.
//
// Usage (from the source tree, after the web build; Firefox needs an X
// display, even headless, which tests/tools/with-xvfb.sh gives it):
//   npm ci --prefix tests/web
//   NODE_PATH=tests/web/node_modules tests/tools/with-xvfb.sh \
//     node bench/web/measure_idle.cjs [build-web] [loads=3] [seconds=5] [browsers=chromium,firefox] [query]
'use strict';

const fs = require('node:fs');
const puppeteer = require('puppeteer-core');
const {serve, sleep, summary, countPageWork} = require('./page-tools.cjs');

const [root = 'build-web', loadsText = '3', secondsText = '5', browsersText = 'chromium,firefox', query = ''] =
  process.argv.slice(2);
const LOADS = Number(loadsText);
const SECONDS = Number(secondsText);
const BROWSERS = browsersText.split(',');
const TICKS_PER_S = 100;  // USER_HZ, the unit of /proc/<pid>/stat's times on Linux
const EMPTY_PAGE = '<!doctype html><title>empty</title>';

// The browser's process tree from its first process: pid -> its kind.
function processTree(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // Gone since the listing.
    }
  }
  const tree = new Map();
  const visit = (pid) => {
    let command = '';
    try {
      command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').join(' ');
    } catch {
      return;
    }
    const kind = /--type=renderer|-contentproc.* tab$/.test(command.trim()) ? 'page'
      : /--type=gpu-process|-contentproc.* gpu$/.test(command.trim()) ? 'gpu' : 'other';
    tree.set(pid, kind);
    for (const child of children.get(pid) || []) visit(child);
  };
  visit(rootPid);
  return tree;
}

// User and system CPU ticks so far of each process in the tree, by kind.
function cpuTicks(tree) {
  const ticks = {all: 0, page: 0, gpu: 0};
  for (const [pid, kind] of tree) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const used = Number(fields[11]) + Number(fields[12]);
      ticks.all += used;
      if (kind !== 'other') ticks[kind] += used;
    } catch {
      // Gone: its time goes with it.
    }
  }
  return ticks;
}

async function launch(name) {
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.CARVE_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      protocolTimeout: 120000,
    });
  }
  return puppeteer.launch({
    executablePath: process.env.CARVE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    protocolTimeout: 120000,
  });
}

// One load in a fresh browser: the page's counts, the browser's CPU and, in
// Chromium, the main thread's task time, per second while the page is still.
async function measureLoad(name, url, program) {
  const browser = await launch(name);
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1000, height: 700, deviceScaleFactor: 1});
    await page.evaluateOnNewDocument(countPageWork);
    await page.goto(url);
    if (program) {
      await page.waitForFunction(() => performance.getEntriesByName('first-frame').length > 0,
        {timeout: 60000, polling: 100});
    }
    const session = name === 'chromium' ? await page.createCDPSession() : null;
    if (session) await session.send('Performance.enable', {timeDomain: 'threadTicks'});
    await sleep(1000);
    const tree = processTree(browser.process().pid);
    const read = async () => {
      const counts = await page.evaluate(() => ({...window.carveIdleCounts}));
      const metrics = session ? (await session.send('Performance.getMetrics')).metrics : [];
      const task = metrics.find((metric) => metric.name === 'TaskDuration');
      return {...counts, ...cpuTicks(tree), task: task ? task.value * 1000 : NaN, at: process.hrtime.bigint()};
    };
    const before = await read();
    await sleep(SECONDS * 1000);
    const after = await read();
    const seconds = Number(after.at - before.at) / 1e9;
    const perSecond = (key) => (after[key] - before[key]) / seconds;
    const percent = (key) => (100 * perSecond(key)) / TICKS_PER_S;
    return {
      frames: perSecond('animationFrames'), gl: perSecond('glCalls'), canvas: perSecond('canvasCalls'),
      timers: perSecond('timers'), cpu: percent('all'), pageCpu: percent('page'), gpuCpu: percent('gpu'),
      taskMs: perSecond('task'),
    };
  } finally {
    await browser.close();
  }
}

function line(result) {
  return `${result.frames.toFixed(1)} animation frames/s, ${result.gl.toFixed(1)} WebGL calls/s, ` +
    `${result.canvas.toFixed(1)} 2D calls/s, ${result.timers.toFixed(1)} timer callbacks/s; CPU ` +
    `${result.cpu.toFixed(2)} % of a core (page ${result.pageCpu.toFixed(2)}, GPU ${result.gpuCpu.toFixed(2)})` +
    (Number.isNaN(result.taskMs) ? '' : `; main-thread tasks ${result.taskMs.toFixed(2)} ms/s`);
}

(async () => {
  const server = await serve(root, {'/empty.html': EMPTY_PAGE});
  const url = (page) => `http://127.0.0.1:${server.address().port}/${page}`;
  const pages = [
    {label: `carveLabyrinth${query ? '?' + query : ''}`, url: url(`bin/carveLabyrinth.html${query ? '?' + query : ''}`), program: true},
    {label: 'empty page', url: url('empty.html'), program: false},
  ];
  const results = [];
  try {
    for (const name of BROWSERS) {
      for (const {label, url: address, program} of pages) {
        const list = [];
        for (let load = 0; load < LOADS; ++load) {
          const result = await measureLoad(name, address, program);
          list.push(result);
          console.log(`${name} ${label} load ${load + 1}: ${line(result)}`);
        }
        results.push({name, label, list});
      }
    }
  } finally {
    server.close();
  }
  console.log(`\nover ${SECONDS} s once the page is still, ${LOADS} loads each (viewport 1000 x 700):`);
  for (const {name, label, list} of results) {
    const of = (key) => summary(list.map((result) => result[key]), 2);
    console.log(`${name} ${label}: animation frames/s ${of('frames')}; WebGL calls/s ${of('gl')}; ` +
      `timer callbacks/s ${of('timers')}`);
    console.log(`${name} ${label}: CPU % of a core ${of('cpu')}; page's ${of('pageCpu')}; GPU's ${of('gpuCpu')}` +
      (name === 'chromium' ? `; main-thread tasks ms/s ${of('taskMs')}` : ''));
  }
})().catch((error) => {
  console.error(`measure_idle: ${error.stack || error}`);
  process.exitCode = 1;
});
