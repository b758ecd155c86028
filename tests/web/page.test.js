// carveLabyrinth's page as a visitor's browser shows it: the maze, the page
// around it, hiding the page, and the error dialog when the program cannot run.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {
  assert, callsBetween, countPageWork, mazecheck, newPage, pageWork, runCases, screenshotPpm, sleep, waitFor, waitForMaze,
} = require('./harness');

const PAGE = 'carveLabyrinth.html';
const MAZE = {width: 800, height: 600};
// Larger than the window, so the screenshot shows the page around the canvas.
const VIEWPORT = {width: 1000, height: 700};

// Exceptions nothing on the page caught.
const pageErrors = (page) => page.lines.filter((line) => line.startsWith('pageerror: '));

// The frames the program drew so far (each draws the maze once) and the
// animation-frame callbacks the browser made, from countPageWork's counts.
const counts = async (page) => {
  const work = await pageWork(page);
  return {animationFrames: work.animationFrames, draws: work.gl.drawArrays || 0};
};
const visibility = (page) => page.evaluate(() => document.visibilityState);

// The error dialog's caption and text once it is open on the page (or frame).
async function errorDialog(page) {
  await page.waitForSelector('dialog#error[open]', {timeout: 90000});
  return page.evaluate(() => ({
    caption: document.getElementById('error-caption').textContent,
    text: document.getElementById('error-text').textContent,
  }));
}

// A fatal error: the dialog shows it, the console has it, the program ends
// with a failure status, and no frame runs after it.
async function expectFatalError(page, textStart) {
  const dialog = await errorDialog(page);
  assert.equal(dialog.caption, 'Error');
  assert.ok(dialog.text.startsWith(textStart), `dialog text: ${JSON.stringify(dialog.text)}`);
  assert.ok(page.lines.includes(dialog.text), 'the console has the dialog text');
  await waitFor('the exit status', () => page.lines.includes('carveLabyrinth ended with status 1'));
  const before = await counts(page);
  await sleep(2000);
  assert.deepEqual(await counts(page), before, 'frames after the error');
  assert.equal(before.draws, 0, 'nothing was drawn');
  assert.deepEqual(pageErrors(page), [], 'uncaught exceptions');
}

runCases({
  // The maze at the top-left, one texel per device pixel, and black
  // everywhere else; at two device pixels per CSS pixel the 800 x 600
  // CSS-pixel window holds 1600 x 1200 drawing-buffer pixels.
  'maze-at-top-left': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    for (const {ratio, width, height} of [{ratio: 1, width: 800, height: 600}, {ratio: 2, width: 1600, height: 1200}]) {
      const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
      await page.setViewport({...VIEWPORT, deviceScaleFactor: ratio});
      await page.goto(server.url(PAGE));
      await waitForMaze(page, toolsDir, path.join(work, `page-${ratio}.ppm`), width, height);
      const canvas = await page.$eval('canvas', (c) => ({width: c.width, height: c.height}));
      assert.deepEqual(canvas, {width, height}, `the drawing buffer at ${ratio} device pixels per CSS pixel`);
      assert.deepEqual(pageErrors(page), [], 'uncaught exceptions');
      await page.close();
    }
  },

  // A resizable window follows the viewport; the maze keeps its place and
  // size and the grown part is black. The canvas the resize clears is drawn
  // again, once, before the browser can show it cleared: as the resize
  // event's task ends, with no animation frame asked for.
  'maze-stays-when-viewport-grows': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
    await page.evaluateOnNewDocument(countPageWork);
    await page.goto(server.url(PAGE));
    const before = await waitForMaze(page, toolsDir, path.join(work, 'before.ppm'), MAZE.width, MAZE.height);
    const shown = await pageWork(page);
    await page.setViewport({width: 1200, height: 900, deviceScaleFactor: 1});
    await waitFor('the canvas to fill the viewport', () =>
      page.$eval('canvas', (c) => c.width === 1200 && c.height === 900));
    const grown = await waitFor('the resize event\'s record', async () => {
      const work = await pageWork(page);
      return work.resizes.length > shown.resizes.length && work;
    });
    const frames = grown.resizes.slice(shown.resizes.length).map((resize) => resize.gl.drawArrays || 0);
    assert.deepEqual(frames, [1, ...frames.slice(1).fill(0)], 'the maze drawn in the first resize event\'s task only');
    assert.equal(grown.animationFrames, shown.animationFrames, 'animation frames for the resize');
    assert.equal(callsBetween(shown, grown).drawArrays, 1, 'frames drawn for the resize');
    const after = path.join(work, 'after.ppm');
    await waitFor('the same maze over black at the new size', async () => {
      await screenshotPpm(page, after);
      return mazecheck(toolsDir, [after, String(MAZE.width), String(MAZE.height)]).ok &&
        mazecheck(toolsDir, ['--compare', before, after, String(MAZE.width), String(MAZE.height)]).ok;
    }, 60000, 500);
  },

  // A phone's viewport, narrower than the window: the canvas takes what the
  // viewport has, so nothing scrolls sideways and nothing needs zooming out;
  // the maze fills it one texel per device pixel; a tap carves a new one;
  // turned to landscape, the canvas follows and the maze keeps its place.
  'fits-a-phone': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const portrait = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
    const page = await newPage(browser, portrait.width, portrait.height);
    await page.setViewport(portrait);
    await page.goto(server.url(PAGE));
    const [width, height] = [390 * 3, 600 * 3];
    const first = await waitForMaze(page, toolsDir, path.join(work, 'first.ppm'), width, height);
    const layout = await page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return {
        scrollWidth: document.documentElement.scrollWidth, innerWidth: window.innerWidth,
        canvas: {left: box.left, top: box.top, right: box.right, bottom: box.bottom},
        viewport: {width: window.visualViewport.width, height: window.visualViewport.height},
      };
    });
    assert.ok(layout.scrollWidth <= layout.innerWidth && layout.innerWidth <= 390, JSON.stringify(layout));
    assert.deepEqual(layout.canvas, {left: 0, top: 0, right: 390, bottom: 600}, 'the canvas within the viewport');
    assert.deepEqual(layout.viewport, {width: 390, height: 844}, 'seen whole at the scale of 1');

    await page.touchscreen.tap(200, 300);
    const tapped = path.join(work, 'tapped.ppm');
    await waitFor('a new maze after the tap', async () => {
      await screenshotPpm(page, tapped);
      return mazecheck(toolsDir, [tapped, String(width), String(height)]).ok &&
        !mazecheck(toolsDir, ['--compare', first, tapped, String(width), String(height)]).ok;
    }, 60000, 500);

    await page.setViewport({...portrait, width: 844, height: 390});
    await waitFor('the canvas to follow the turn', () =>
      page.$eval('canvas', (c) => c.width === 844 * 3 && c.height === 390 * 3));
    const turned = path.join(work, 'turned.ppm');
    await waitFor('the same maze at the top-left', async () => {
      await screenshotPpm(page, turned);
      return mazecheck(toolsDir, ['--compare', tapped, turned, String(width), String(390 * 3)]).ok;
    }, 60000, 500);
    assert.deepEqual(pageErrors(page), [], 'uncaught exceptions');
  },

  'each-load-carves-another-maze': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const shots = [];
    for (const name of ['first.ppm', 'second.ppm']) {
      const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
      await page.goto(server.url(PAGE));
      shots.push(await waitForMaze(page, toolsDir, path.join(work, name), MAZE.width, MAZE.height));
      await page.close();
    }
    const same = mazecheck(toolsDir, ['--compare', ...shots, String(MAZE.width), String(MAZE.height)]);
    assert.ok(!same.ok, `two loads showed the same maze: ${same.summary}`);
  },

  // A page another tab covers is hidden: the program draws nothing and asks
  // for no animation frame until it is shown again, and then draws the one
  // frame the page needs, still with no animation frame asked for.
  'no-frames-while-hidden': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
    await page.evaluateOnNewDocument(countPageWork);
    await page.goto(server.url(PAGE));
    await waitForMaze(page, toolsDir, path.join(work, 'page.ppm'), MAZE.width, MAZE.height);

    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor('the page to be hidden', async () => (await visibility(page)) === 'hidden');
    const hidden = await pageWork(page);
    await sleep(3000);
    const stillHidden = await pageWork(page);
    assert.deepEqual(callsBetween(hidden, stillHidden), {}, 'WebGL calls while hidden');
    assert.equal(stillHidden.animationFrames, hidden.animationFrames, 'animation frames while hidden');

    await other.close();
    await page.bringToFront();
    await waitFor('the page to be visible', async () => (await visibility(page)) === 'visible');
    await waitFor('the frame for the shown page', async () => (await counts(page)).draws > hidden.gl.drawArrays);
    await sleep(1000);
    const shown = await counts(page);
    assert.equal(shown.draws, hidden.gl.drawArrays + 1, 'frames drawn for the shown page');
    assert.equal(shown.animationFrames, hidden.animationFrames, 'animation frames for the shown page');
  },

  // A GPU reset, as the browser's WEBGL_lose_context plays it: no frame runs
  // while the context is lost, and with the context back one frame shows the
  // same maze.
  'same-maze-after-context-loss': async ({browser, serve, toolsDir, work}) => {
    const server = await serve();
    const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
    await page.evaluateOnNewDocument(countPageWork);
    await page.goto(server.url(PAGE));
    const before = await waitForMaze(page, toolsDir, path.join(work, 'before.ppm'), MAZE.width, MAZE.height);

    await page.evaluate(() => new Promise((resolve) => {
      const canvas = document.getElementById('canvas');
      canvas.addEventListener('webglcontextlost', resolve, {once: true});
      window.carveLoseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      window.carveLoseContext.loseContext();
    }));
    // A frame already on its way when the context went may still come.
    await sleep(1000);
    const lost = await counts(page);
    await sleep(3000);
    assert.equal((await counts(page)).draws, lost.draws, 'draws while the context is lost');

    await page.evaluate(() => window.carveLoseContext.restoreContext());
    await waitFor('the frame for the restored context', async () => (await counts(page)).draws > lost.draws, 30000);
    await sleep(1000);
    assert.equal((await counts(page)).draws, lost.draws + 1, 'frames drawn for the restored context');
    const after = await waitForMaze(page, toolsDir, path.join(work, 'after.ppm'), MAZE.width, MAZE.height);
    const same = mazecheck(toolsDir, ['--compare', before, after, String(MAZE.width), String(MAZE.height)]);
    assert.ok(same.ok, `another picture after the context came back: ${same.summary}`);
    // Errors, and the warnings WebGL gives for calls it refuses.
    const complaints = page.reports.filter(({level, text}) => level === 'error' || text.startsWith('WebGL'));
    assert.deepEqual(complaints, [], 'console errors and WebGL warnings');
    assert.deepEqual(pageErrors(page), [], 'uncaught exceptions');
  },

  // The page without its module beside it.
  'missing-module-shows-error': async ({browser, serve, binDir, work}) => {
    const root = path.join(work, 'bin');
    fs.cpSync(binDir, root, {recursive: true, filter: (file) => path.basename(file) !== 'nativelayer.wasm'});
    const server = await serve(root);
    const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
    await page.evaluateOnNewDocument(countPageWork);
    await page.goto(server.url(PAGE));
    await expectFatalError(page, 'Could not load module nativelayer.wasm');
  },

  // A page opened from disk, or in a frame sandboxed without its origin, may
  // fetch nothing beside it: the dialog says so and how to serve it instead.
  'unservable-page-says-how-to-serve': async ({browser, serve, binDir, work}) => {
    const root = path.join(work, 'bin');
    fs.cpSync(binDir, root, {recursive: true});
    fs.writeFileSync(path.join(root, 'framed.html'),
      `<!doctype html><iframe sandbox="allow-scripts" src="${PAGE}" width="1000" height="700"></iframe>`);
    const server = await serve(root);
    for (const where of ['file', 'sandboxed frame']) {
      const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
      if (where === 'file') {
        await page.goto(`file://${path.join(root, PAGE)}`);
      } else {
        await page.goto(server.url('framed.html'));
      }
      const frame = where === 'file' ? page : await waitFor('the frame', () =>
        page.frames().find((each) => each.url().endsWith(PAGE)));
      const dialog = await errorDialog(frame);
      assert.equal(dialog.caption, 'Error', where);
      assert.match(dialog.text, /python3 -m http\.server 8000\n\nthen open http:\/\/localhost:8000\/carveLabyrinth\.html$/, where);
      assert.deepEqual(pageErrors(page), [], `${where}: uncaught exceptions`);
      await page.close();
    }
  },

  // The real browser's compiler refuses the vertex shader: its source is
  // replaced, as it is handed over, by text that is no GLSL.
  'shader-error-shows-error': async ({browser, serve}) => {
    const server = await serve();
    const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
    await page.evaluateOnNewDocument(countPageWork);
    await page.evaluateOnNewDocument(() => {
      const shaderSource = WebGLRenderingContext.prototype.shaderSource;
      WebGLRenderingContext.prototype.shaderSource = function (shader, source) {
        const vertex = this.getShaderParameter(shader, this.SHADER_TYPE) === this.VERTEX_SHADER;
        return shaderSource.call(this, shader, vertex ? 'this is not a shader' : source);
      };
    });
    await page.goto(server.url(PAGE));
    await expectFatalError(page, 'Error compiling vertex shader');
  },
});
