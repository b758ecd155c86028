// The program's page with each kind of render context: WebGL (no parameter),
// a 2D canvas (?context=canvas) and a page element (?context=dom), loaded by
// headless Chromium (SwiftShader WebGL) from a server on 127.0.0.1 in
// alternating order, each load in a fresh browser context. For each:
//   - the first maze frame: the page's 'first-frame' performance mark, in ms
//     from navigation start (WebGL marks its first buffer swap, the 2D canvas
//     and the element the end of their first frame's drawing);
//   - the idle page over `idle` seconds once the maze is shown, per second:
//     Chromium's main-thread TaskDuration and ScriptDuration
//     (Performance.getMetrics) in ms, the animation-frame callbacks the
//     page was given, and its calls on WebGL and 2D contexts (every method,
//     counted from before the page's own scripts run).
// Then the carve into a CANVAS image against a DATA one (carve_kinds), in the
// browser and in node. Prints min / median / max.
//
// The screen is a desktop's (1000 x 700 CSS px, one device pixel each) or,
// with the profile `phone`, a phone's (390 x 844 CSS px, three device pixels
// each, touch): its maze is 1170 x 1800 pixels.
//
// Usage (from the source tree, after the web build):
//   npm ci --prefix tests/web
//   NODE_PATH=tests/web/node_modules node bench/web/measure_contexts.cjs [build-web] [loads=5] [idle seconds=5] [carve runs=31] [desktop|phone]
'use strict';

const path = require('node:path');
const {spawnSync} = require('node:child_process');
const puppeteer = require('puppeteer-core');
const {serve, sleep, summary, countPageWork} = require('./page-tools.cjs');

const [root = 'build-web', loadsText = '5', idleText = '5', carveText = '31', profile = 'desktop'] = process.argv.slice(2);
const SCREENS = {
  desktop: {width: 1000, height: 700, deviceScaleFactor: 1},
  phone: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
};
const SCREEN = SCREENS[profile];
if (!SCREEN) {
  console.error(`measure_contexts: no screen profile '${profile}' (desktop or phone)`);
  process.exit(2);
}
const LOADS = Number(loadsText);
const IDLE_S = Number(idleText);
const CARVE_RUNS = Number(carveText);
const CONTEXTS = [
  {name: 'WebGL', query: ''},
  {name: 'canvas', query: '?context=canvas'},
  {name: 'DOM', query: '?context=dom'},
];

async function metrics(session, page) {
  const {metrics: list} = await session.send('Performance.getMetrics');
  const value = (name) => list.find((metric) => metric.name === name).value;
  const counts = await page.evaluate(() => ({...window.carveIdleCounts}));
  return {task: value('TaskDuration'), script: value('ScriptDuration'), ...counts};
}

// One load: the first-frame mark, then the main thread's work while idle.
async function measureLoad(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(SCREEN);
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument(countPageWork);
    await page.goto(url);
    const firstFrame = await page.waitForFunction(
      () => performance.getEntriesByName('first-frame').map((entry) => entry.startTime)[0],
      {timeout: 60000, polling: 50});
    const firstFrameMs = await firstFrame.jsonValue();
    const session = await page.createCDPSession();
    await session.send('Performance.enable', {timeDomain: 'threadTicks'});
    await sleep(1000);
    const before = await metrics(session, page);
    await sleep(IDLE_S * 1000);
    const after = await metrics(session, page);
    const perSecond = (name) => (after[name] - before[name]) / IDLE_S;
    return {
      firstFrameMs,
      taskMsPerS: perSecond('task') * 1000,
      scriptMsPerS: perSecond('script') * 1000,
      framesPerS: perSecond('animationFrames'),
      glPerS: perSecond('glCalls'),
      canvasPerS: perSecond('canvasCalls'),
    };
  } finally {
    await context.close();
  }
}

(async () => {
  const server = await serve(root);
  const url = (page) => `http://127.0.0.1:${server.address().port}/${page}`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CARVE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  try {
    const results = Object.fromEntries(CONTEXTS.map(({name}) => [name, []]));
    for (let load = 0; load < LOADS; ++load) {
      // Each round starts with another context, so none always goes first.
      for (let k = 0; k < CONTEXTS.length; ++k) {
        const {name, query} = CONTEXTS[(load + k) % CONTEXTS.length];
        const result = await measureLoad(browser, url(`bin/carveLabyrinth.html${query}`));
        results[name].push(result);
        console.log(`load ${load + 1} ${name}: first frame ${result.firstFrameMs.toFixed(1)} ms, idle task ` +
          `${result.taskMsPerS.toFixed(2)} ms/s, script ${result.scriptMsPerS.toFixed(2)} ms/s, ` +
          `${result.framesPerS.toFixed(1)} animation frames/s, ${result.glPerS.toFixed(1)} WebGL calls/s, ` +
          `${result.canvasPerS.toFixed(1)} 2D calls/s`);
      }
    }
    console.log(`\nover ${LOADS} loads each (viewport ${SCREEN.width} x ${SCREEN.height}, ` +
      `${SCREEN.deviceScaleFactor} device pixels per CSS pixel):`);
    for (const {name} of CONTEXTS) {
      const list = results[name];
      console.log(`${name.padEnd(6)} first frame ms: ${summary(list.map((r) => r.firstFrameMs))}`);
      console.log(`${name.padEnd(6)} idle main-thread task ms/s: ${summary(list.map((r) => r.taskMsPerS))}; ` +
        `script ms/s: ${summary(list.map((r) => r.scriptMsPerS))}`);
      console.log(`${name.padEnd(6)} idle animation frames/s: ${summary(list.map((r) => r.framesPerS))}; ` +
        `WebGL calls/s: ${summary(list.map((r) => r.glPerS))}; 2D calls/s: ${summary(list.map((r) => r.canvasPerS))}`);
    }

    console.log('');
    const page = await browser.newPage();
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(url(`bench/web/carve_kinds.html?${CARVE_RUNS}`));
    // Four figures in a browser, or a line saying why there are none.
    for (const end = Date.now() + 120000; Date.now() < end;) {
      if (lines.filter((line) => line.startsWith('carve_kinds:')).length >= 4) break;
      await sleep(200);
    }
    console.log(lines.filter((line) => line.startsWith('carve_kinds:')).join('\n') || 'carve_kinds: no figures from the browser');
  } finally {
    await browser.close();
    server.close();
  }
  const node = spawnSync(process.execPath, ['--no-experimental-fetch', path.join(root, 'bench/web/carve_kinds.js'), String(CARVE_RUNS)],
    {encoding: 'utf8'});
  process.stdout.write(node.stdout + node.stderr);
})().catch((error) => {
  console.error(`measure_contexts: ${error.stack || error}`);
  process.exitCode = 1;
});
