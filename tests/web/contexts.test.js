// carveLabyrinth's page drawing without WebGL: on the page canvas in 2D
// (`?context=canvas`, and wherever the browser gives no WebGL) and into a page
// element laid over the canvas (`?context=dom`); and what the still page
// costs with each kind of context, WebGL's too.
'use strict';

const path = require('node:path');
const {
  assert, callsBetween, countPageWork, launch, mainThreadClock, mazecheck, newPage, pageWork, runCases, screenshotPpm,
  sleep, waitFor, waitForMaze,
} = require('./harness');

const MAZE = {width: 800, height: 600};
// Larger than the window, so the screenshot shows the page around the canvas.
const VIEWPORT = {width: 1000, height: 700};
const CONTEXTS = ['canvas', 'dom'];
const NO_WEBGL_LINE = /^WebGL is not available \(.+\); drawing on a 2D canvas instead$/;

const pageUrl = (server, context) => server.url(context ? `carveLabyrinth.html?context=${context}` : 'carveLabyrinth.html');
const pageErrors = (page) => page.lines.filter((line) => line.startsWith('pageerror: '));

// What a still page may cost over IDLE_S seconds once its maze is shown.
const IDLE_S = 3;
const IDLE_LIMITS = {animationFramesPerS: 3, mainThreadMsPerS: 5};

// What the page is made of: the page canvas's buffer, whether it took a 2D
// context, and the element laid over it with its children.
function pageParts(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const over = canvas.nextElementSibling instanceof HTMLDivElement ? canvas.nextElementSibling : null;
    return {
      canvas: {width: canvas.width, height: canvas.height, css: [canvas.style.width, canvas.style.height]},
      firstFrames: performance.getEntriesByName('first-frame').length,
      over: over && {
        css: [over.style.width, over.style.height],
        pointerEvents: getComputedStyle(over).pointerEvents,
        children: [...over.children].map((child) => ({
          tag: child.tagName, width: child.width, height: child.height, css: [child.style.width, child.style.height],
        })),
      },
    };
  });
}

async function openPage(browser, server, context, ratio = 1) {
  const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
  await page.setViewport({...VIEWPORT, deviceScaleFactor: ratio});
  await page.evaluateOnNewDocument(countPageWork);
  await page.goto(pageUrl(server, context));
  return page;
}

const cases = {};
for (const context of CONTEXTS) {
  // One texel per device pixel at the top-left, black everywhere else, at
  // one and two device pixels per CSS pixel.
  cases[`${context}-maze-at-top-left`] = async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    for (const ratio of [1, 2]) {
      const [width, height] = [MAZE.width * ratio, MAZE.height * ratio];
      const page = await openPage(browser, server, context, ratio);
      await waitForMaze(page, toolsDir, path.join(work, `${context}-${ratio}.ppm`), width, height);
      const parts = await pageParts(page);
      assert.deepEqual(parts.canvas, {width, height, css: ['800px', '600px']}, 'the page canvas');
      assert.equal(parts.firstFrames, 1, 'the first frame is marked once');
      if (context === 'dom') {
        assert.deepEqual(parts.over, {
          css: ['800px', '600px'],
          pointerEvents: 'none',
          children: [{tag: 'CANVAS', width, height, css: ['800px', '600px']}],
        }, 'the element over the page canvas');
      } else {
        assert.equal(parts.over, null, 'no element over the page canvas');
      }
      assert.deepEqual(pageErrors(page), [], 'uncaught exceptions');
      await page.close();
    }
  };

  // The window follows the viewport and the maze keeps its place: on a 2D
  // canvas, which the resize clears, the context draws its picture again
  // before the browser can show the cleared one, with no animation frame
  // asked for. A resize event that leaves the size as it is must not clear
  // it either, nor draw anything.
  cases[`${context}-maze-stays-when-viewport-grows`] = async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const page = await openPage(browser, server, context);
    const before = await waitForMaze(page, toolsDir, path.join(work, 'before.ppm'), MAZE.width, MAZE.height);
    const sameMaze = async (file) => {
      await screenshotPpm(page, file);
      return mazecheck(toolsDir, [file, String(MAZE.width), String(MAZE.height)]).ok &&
        mazecheck(toolsDir, ['--compare', before, file, String(MAZE.width), String(MAZE.height)]).ok;
    };
    const shown = await pageWork(page);
    await page.setViewport({width: 1200, height: 900, deviceScaleFactor: 1});
    await waitFor('the canvas to fill the viewport', () =>
      page.$eval('canvas', (c) => c.width === 1200 && c.height === 900));
    const grown = await waitFor('the resize event\'s record', async () => {
      const work = await pageWork(page);
      return work.resizes.length > shown.resizes.length && work;
    });
    const redraws = grown.resizes.slice(shown.resizes.length).map((resize) => resize.canvas2d);
    if (context === 'canvas') {
      assert.deepEqual(redraws.filter((calls) => calls.drawImage === 1), [redraws[0]],
        `the maze drawn again as the first resize event's task ends: ${JSON.stringify(redraws)}`);
    } else {
      assert.deepEqual(redraws.filter((calls) => Object.keys(calls).length > 0), [], 'the page canvas is not drawn on');
    }
    assert.equal(grown.animationFrames, shown.animationFrames, 'animation frames for the resize');
    await waitFor('the same maze over black at the new size', () => sameMaze(path.join(work, 'grown.ppm')), 60000, 500);

    const settled = await pageWork(page);
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    const same = await waitFor('the same-size resize event\'s record', async () => {
      const work = await pageWork(page);
      return work.resizes.length > settled.resizes.length && work;
    });
    assert.deepEqual(callsBetween(settled, same), {}, 'calls for a resize event at the same size');
    assert.ok(await sameMaze(path.join(work, 'same-size.ppm')), 'the maze after a resize event at the same size');
    assert.deepEqual(pageErrors(page), [], 'uncaught exceptions');
  };

  cases[`${context}-each-load-carves-another-maze`] = async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const shots = [];
    for (const name of ['first.ppm', 'second.ppm']) {
      const page = await openPage(browser, server, context);
      shots.push(await waitForMaze(page, toolsDir, path.join(work, name), MAZE.width, MAZE.height));
      await page.close();
    }
    const same = mazecheck(toolsDir, ['--compare', ...shots, String(MAZE.width), String(MAZE.height)]);
    assert.ok(!same.ok, `two loads showed the same maze: ${same.summary}`);
  };
}

Object.assign(cases, {
  // Once the maze is shown, the still page costs nothing, whatever draws it:
  // no WebGL or 2D call at all, no timer, hardly an animation frame and,
  // where Chromium counts it, hardly any main-thread time. The counting
  // itself sees the first frame's drawing.
  'idle-page-costs-nothing': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    for (const context of [null, ...CONTEXTS]) {
      const name = context || 'webgl';
      const page = await openPage(browser, server, context);
      await waitForMaze(page, toolsDir, path.join(work, `${name}.ppm`), MAZE.width, MAZE.height);
      const clock = await mainThreadClock(page);
      const shown = await pageWork(page);
      const shownMs = await clock();
      await sleep(IDLE_S * 1000);
      const idle = await pageWork(page);
      const idleMs = await clock();
      assert.ok(shown.glCalls + shown.canvas2dCalls > 0, `${name}: the first frame's calls counted`);
      assert.deepEqual(callsBetween(shown, idle), {}, `${name}: WebGL and 2D calls while idle`);
      assert.equal(idle.timers, shown.timers, `${name}: timer callbacks while idle`);
      const frames = (idle.animationFrames - shown.animationFrames) / IDLE_S;
      assert.ok(frames <= IDLE_LIMITS.animationFramesPerS, `${name}: ${frames} animation frames a second while idle`);
      if (idleMs !== null) {
        const taskMs = (idleMs - shownMs) / IDLE_S;
        assert.ok(taskMs <= IDLE_LIMITS.mainThreadMsPerS, `${name}: ${taskMs.toFixed(2)} ms a second of main-thread tasks while idle`);
        console.log(`${name}: idle main thread ${taskMs.toFixed(2)} ms/s, ${frames} animation frames/s`);
      }
      await page.close();
    }
  },

  // The element over the canvas lets the pointer through: the canvas under it
  // gets the mouse, at the same coordinates, over the maze too.
  'dom-lets-the-mouse-through': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const page = await openPage(browser, server, 'dom');
    await waitForMaze(page, toolsDir, path.join(work, 'dom.ppm'), MAZE.width, MAZE.height);
    const hits = await page.evaluate(() =>
      [[1, 1], [400, 300], [799, 599]].map(([x, y]) => document.elementFromPoint(x, y).id));
    assert.deepEqual(hits, ['canvas', 'canvas', 'canvas']);

    const probe = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
    await probe.goto(server.url('EventProbe.html?context=dom'));
    await waitFor('the probe to be ready', () => probe.lines.some((line) => line.startsWith('ready ')), 90000);
    assert.ok(await probe.evaluate(() => document.getElementById('canvas').nextElementSibling instanceof HTMLDivElement),
      'the probe draws into an element over its canvas');
    const from = probe.lines.length;
    await probe.mouse.click(120, 80);
    const records = await waitFor('the click', () => {
      const mouse = probe.lines.slice(from).filter((line) => /^mouse (down|up) /.test(line));
      return mouse.length >= 2 && mouse;
    });
    assert.deepEqual(records, ['mouse down 0 120 80', 'mouse up 0 120 80']);
  },

  // A browser without WebGL: the page draws on its canvas in 2D and says so
  // once on the console.
  'no-webgl-falls-back-to-canvas': async ({serve, toolsDir, work, browserName}) => {
    const server = await serve();
    const ways = browserName === 'firefox'
      ? [{name: 'webgl.disabled', firefoxPrefs: {'webgl.disabled': true}}]
      : ['--disable-webgl', '--disable-3d-apis'].map((flag) => ({name: flag, chromiumArgs: [flag]}));
    for (const {name: flag, ...settings} of ways) {
      const browser = await launch(settings);
      try {
        const page = await openPage(browser, server, null);
        await waitForMaze(page, toolsDir, path.join(work, `${flag}.ppm`), MAZE.width, MAZE.height);
        assert.equal(page.lines.filter((line) => NO_WEBGL_LINE.test(line)).length, 1, `${flag}: the console says so once`);
        assert.ok(await page.evaluate(() => document.getElementById('canvas').getContext('2d') !== null),
          `${flag}: the page canvas draws in 2D`);
        assert.equal((await pageParts(page)).firstFrames, 1, `${flag}: the first frame is marked`);
        assert.deepEqual(pageErrors(page), [], `${flag}: uncaught exceptions`);
      } finally {
        await browser.close();
      }
    }
  },

  // With WebGL the console says nothing of a fallback.
  'webgl-page-says-no-fallback': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const page = await openPage(browser, server, null);
    await waitForMaze(page, toolsDir, path.join(work, 'webgl.ppm'), MAZE.width, MAZE.height);
    assert.deepEqual(page.lines.filter((line) => line.includes('WebGL is not available')), []);
    assert.ok(await page.evaluate(() => document.getElementById('canvas').getContext('webgl') !== null),
      'the page canvas draws with WebGL');
  },
});

runCases(cases);
