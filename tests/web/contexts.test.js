// carveLabyrinth's page drawing without WebGL: on the page canvas in 2D
// (`?context=canvas`, and wherever the browser gives no WebGL) and into a page
// element laid over the canvas (`?context=dom`).
'use strict';

const path = require('node:path');
const {assert, launch, mazecheck, newPage, runCases, screenshotPpm, sleep, waitFor, waitForMaze} = require('./harness');

const MAZE = {width: 800, height: 600};
// Larger than the window, so the screenshot shows the page around the canvas.
const VIEWPORT = {width: 1000, height: 700};
const CONTEXTS = ['canvas', 'dom'];
const NO_WEBGL_LINE = /^WebGL is not available \(.+\); drawing on a 2D canvas instead$/;

const pageUrl = (server, context) => server.url(context ? `carveLabyrinth.html?context=${context}` : 'carveLabyrinth.html');
const pageErrors = (page) => page.lines.filter((line) => line.startsWith('pageerror: '));

// Counts, from before the page's own scripts run, the animation frames and
// every drawing call on any 2D context or WebGL context of the page.
function countDrawing() {
  window.carveCounts = {animationFrames: 0, draws: 0};
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((time) => {
      window.carveCounts.animationFrames++;
      callback(time);
    });
  const wrap = (prototype, names) => {
    for (const name of names) {
      const original = prototype[name];
      prototype[name] = function (...args) {
        window.carveCounts.draws++;
        return original.apply(this, args);
      };
    }
  };
  wrap(CanvasRenderingContext2D.prototype, ['fillRect', 'drawImage', 'putImageData', 'clearRect']);
  wrap(WebGLRenderingContext.prototype, ['drawArrays', 'drawElements', 'clear']);
}
const counts = (page) => page.evaluate(() => ({...window.carveCounts}));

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
  await page.evaluateOnNewDocument(countDrawing);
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
  // canvas, which the resize clears, the context draws its picture again. A
  // resize event that leaves the size as it is must not clear it either.
  cases[`${context}-maze-stays-when-viewport-grows`] = async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const page = await openPage(browser, server, context);
    const before = await waitForMaze(page, toolsDir, path.join(work, 'before.ppm'), MAZE.width, MAZE.height);
    const sameMaze = async (file) => {
      await screenshotPpm(page, file);
      return mazecheck(toolsDir, [file, String(MAZE.width), String(MAZE.height)]).ok &&
        mazecheck(toolsDir, ['--compare', before, file, String(MAZE.width), String(MAZE.height)]).ok;
    };
    await page.setViewport({width: 1200, height: 900, deviceScaleFactor: 1});
    await waitFor('the canvas to fill the viewport', () =>
      page.$eval('canvas', (c) => c.width === 1200 && c.height === 900));
    await waitFor('the same maze over black at the new size', () => sameMaze(path.join(work, 'grown.ppm')), 60000, 500);

    const frames = (await counts(page)).animationFrames;
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await waitFor('two frames after the resize event', async () => (await counts(page)).animationFrames > frames + 2);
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
  // Once the maze is shown, frames go on but draw nothing more: no 2D or
  // WebGL call, while WebGL draws on every frame.
  'idle-canvas-and-dom-draw-nothing': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    for (const context of [...CONTEXTS, null]) {
      const page = await openPage(browser, server, context);
      await waitForMaze(page, toolsDir, path.join(work, `${context}.ppm`), MAZE.width, MAZE.height);
      const shown = await counts(page);
      await sleep(2000);
      const idle = await counts(page);
      assert.ok(idle.animationFrames > shown.animationFrames + 10, `${context}: frames go on (${JSON.stringify(idle)})`);
      if (context) {
        assert.equal(idle.draws, shown.draws, `${context}: drawing calls while idle`);
      } else {
        assert.ok(idle.draws > shown.draws, 'WebGL draws every frame, which the counting must see');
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
