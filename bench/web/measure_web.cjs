// Measures two maze pages in Chromium from outside: the program's page and
// the minimal WebGL page, in alternating runs, each run in a fresh browser
// context with the cache off. Then times the program's carve in the browser
// and in node. Run through measure_web.sh, which explains the arguments.
//
// Each page marks its first maze frame with performance.mark('first-frame');
// the harness reads the mark's time (from navigation start) after the fact, so
// it asks nothing of the page while it loads.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const WIDTH = 800;
const HEIGHT = 600;

function parseArguments(argv) {
  const options = {
    root: 'build-web',
    program: 'bin/carveLabyrinth.html',
    minimal: 'bench/web/minimal_webgl_maze.html',
    carve: 'bench/web/carve_timer.html',
    runs: 10,
    carveRuns: 50,
    freshBrowser: false,
    results: '',
    chromium: '/usr/bin/chromium',
  };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${name} needs a value`);
      return argv[++i];
    };
    switch (name) {
      case '--root': options.root = value(); break;
      case '--program': options.program = value(); break;
      case '--minimal': options.minimal = value(); break;
      case '--carve': options.carve = value(); break;
      case '--runs': options.runs = Number(value()); break;
      case '--carve-runs': options.carveRuns = Number(value()); break;
      case '--fresh-browser': options.freshBrowser = true; break;
      case '--results': options.results = value(); break;
      case '--chromium': options.chromium = value(); break;
      default: throw new Error(`unknown argument ${name}`);
    }
  }
  if (!(options.runs >= 1) || !(options.carveRuns >= 1)) throw new Error('--runs and --carve-runs must be at least 1');
  return options;
}

// A static file server for one directory. Nothing may be cached, and wasm
// goes out with its own type so that the browser compiles it while it streams.
function serve(root) {
  const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.data': 'application/octet-stream',
  };
  const base = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    // A new browser asks for an icon on its own; no page here has one.
    if (url.pathname === '/favicon.ico') {
      response.writeHead(204, { 'Cache-Control': 'no-store' }).end();
      return;
    }
    const file = path.join(base, decodeURIComponent(url.pathname));
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Cache-Control': 'no-store' }).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Decodes the 8-bit RGB or RGBA PNG that Chromium's screenshots are.
function decodePng(buffer) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8];
      const colour = body[9];
      channels = colour === 6 ? 4 : colour === 2 ? 3 : 0;
      if (depth !== 8 || channels === 0 || body[12] !== 0) throw new Error('screenshot: not an 8-bit RGB(A) PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      pixels.set(line.subarray(x * channels, x * channels + 3), (y * width + x) * 3);
    }
    previous = line;
  }
  return { width, height, pixels };
}

// The same rules as the desktop's maze check: yellow walls, black passages,
// every odd-odd cell carved, cells - 1 carved walls, all reachable from (1, 1).
function checkMaze(picture, width, height) {
  if (picture.width < width || picture.height < height) {
    return `picture ${picture.width}x${picture.height} is smaller than ${width}x${height}`;
  }
  const WALL = 0xffee00;
  const PASSAGE = 0x000000;
  const at = (x, y) => {
    const i = (y * picture.width + x) * 3;
    return (picture.pixels[i] << 16) | (picture.pixels[i + 1] << 8) | picture.pixels[i + 2];
  };
  let walls = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const colour = at(x, y);
      const cell = x % 2 === 1 && y % 2 === 1;
      const neverCarved = x === 0 || y === 0 || (x % 2 === 0 && y % 2 === 0);
      if (colour !== WALL && colour !== PASSAGE) return `pixel (${x}, ${y}) is #${colour.toString(16).padStart(6, '0')}`;
      if (cell && colour !== PASSAGE) return `cell (${x}, ${y}) is not carved`;
      if (neverCarved && colour !== WALL) return `pixel (${x}, ${y}) should be wall`;
      if (!cell && colour === PASSAGE) {
        const joinsCells = x % 2 === 1 ? y + 1 < height : x + 1 < width;
        if (!joinsCells) return `carved wall (${x}, ${y}) leads out of the maze`;
        ++walls;
      }
    }
  }
  const cells = Math.floor(width / 2) * Math.floor(height / 2);
  if (walls !== cells - 1) return `${walls} carved walls for ${cells} cells`;
  const seen = new Uint8Array(width * height);
  const stack = [[1, 1]];
  seen[width + 1] = 1;
  let reached = 0;
  while (stack.length > 0) {
    const [x, y] = stack.pop();
    ++reached;
    for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      const nx = x + 2 * dx;
      const ny = y + 2 * dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height || at(x + dx, y + dy) !== PASSAGE) continue;
      if (!seen[ny * width + nx]) {
        seen[ny * width + nx] = 1;
        stack.push([nx, ny]);
      }
    }
  }
  if (reached !== cells) return `only ${reached} of ${cells} cells are reachable from (1, 1)`;
  return '';
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function launch(options) {
  return puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    args: [
      '--headless=new',
      '--no-sandbox',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-extensions',
      '--disable-background-networking',
      '--disable-component-update',
      '--hide-scrollbars',
    ],
  });
}

// One load of one page in a fresh context: the first maze frame's time, the
// bytes of everything the page loaded, and whether it then shows a maze.
async function measurePage(browser, origin, pagePath) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
    await page.setCacheEnabled(false);
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });

    // The network as the browser saw it, to wait for it to go quiet and to
    // count bytes on the wire (headers included) beside the page's own figures.
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    const inFlight = new Set();
    let wireBytes = 0;
    let lastActivity = Date.now();
    session.on('Network.requestWillBeSent', (event) => {
      if (!event.request.url.endsWith('/favicon.ico')) inFlight.add(event.requestId);
      lastActivity = Date.now();
    });
    const finished = (event) => {
      if (inFlight.delete(event.requestId) && event.encodedDataLength) wireBytes += event.encodedDataLength;
      lastActivity = Date.now();
    };
    session.on('Network.loadingFinished', finished);
    session.on('Network.loadingFailed', finished);

    await page.goto(origin + '/' + pagePath, { waitUntil: 'domcontentloaded', timeout: 60000 });
    await page
      .waitForFunction(() => performance.getEntriesByName('first-frame').length > 0, {
        polling: 100,
        timeout: 60000,
      })
      .catch((error) => {
        throw new Error(`${pagePath} set no 'first-frame' mark within 60 s (${error.message}); ${problems.join('; ')}`);
      });
    // Whatever the page still fetches after its first frame counts too.
    const quietBy = Date.now() + 10000;
    while ((inFlight.size > 0 || Date.now() - lastActivity < 500) && Date.now() < quietBy) await sleep(50);

    const figures = await page.evaluate(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      const resources = performance
        .getEntriesByType('resource')
        .filter((entry) => !entry.name.endsWith('/favicon.ico'))
        .map((entry) => ({ name: entry.name, body: entry.encodedBodySize, end: entry.responseEnd }));
      return {
        firstFrameMs: performance.getEntriesByName('first-frame')[0].startTime,
        document: { name: navigation.name, body: navigation.encodedBodySize, end: navigation.responseEnd },
        resources,
      };
    });
    const files = [figures.document, ...figures.resources];
    const bodyBytes = files.reduce((sum, file) => sum + file.body, 0);
    // When the last file the page needed before its first frame had arrived.
    const loadedMs = Math.max(...files.filter((file) => file.end <= figures.firstFrameMs).map((file) => file.end));

    const screenshot = await page.screenshot({ type: 'png', clip: { x: 0, y: 0, width: WIDTH, height: HEIGHT } });
    const mazeProblem = checkMaze(decodePng(Buffer.from(screenshot)), WIDTH, HEIGHT);
    if (mazeProblem) problems.push(`the page does not show a perfect ${WIDTH}x${HEIGHT} maze: ${mazeProblem}`);
    return { firstFrameMs: figures.firstFrameMs, loadedMs, bodyBytes, wireBytes, files, problems };
  } finally {
    await context.close();
  }
}

async function carveInBrowser(browser, origin, pagePath, runs) {
  const context = await browser.createBrowserContext();
  let timer;
  try {
    const page = await context.newPage();
    const line = new Promise((resolve, reject) => {
      page.on('console', (message) => {
        if (message.text().startsWith('carve_timer:')) resolve(message.text());
      });
      page.on('pageerror', (error) => reject(error));
    });
    await page.goto(`${origin}/${pagePath}?${runs}`, { waitUntil: 'domcontentloaded' });
    const late = new Promise((resolve) => {
      timer = setTimeout(() => resolve('carve_timer: no result within 120 s'), 120000);
    });
    return await Promise.race([line, late]);
  } finally {
    clearTimeout(timer);
    await context.close();
  }
}

function carveInNode(options, runs) {
  const script = path.join(options.root, options.carve.replace(/\.html$/, '.js'));
  // node's own fetch cannot read the .wasm beside the script from disk.
  const result = spawnSync(process.execPath, ['--no-experimental-fetch', script, String(runs)], { encoding: 'utf8' });
  return (result.stdout || '').trim() || `carve_timer: node failed: ${(result.stderr || '').trim().split('\n')[0]}`;
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  const median = n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  return { min: sorted[0], median, max: sorted[n - 1] };
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const pages = { program: options.program, minimal: options.minimal };
  for (const [who, pagePath] of Object.entries(pages)) {
    if (!fs.existsSync(path.join(options.root, pagePath))) {
      throw new Error(`the ${who} page ${path.join(options.root, pagePath)} is missing; build the web build first`);
    }
  }
  const server = await serve(options.root);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const log = options.results ? fs.createWriteStream(options.results) : null;
  const results = { program: [], minimal: [] };
  let failed = false;
  let browser = null;
  try {
    if (!options.freshBrowser) {
      browser = await launch(options);
      // One untimed load of each page first: the browser's GPU process and
      // its compilers then start warm for both pages alike.
      for (const pagePath of Object.values(pages)) await measurePage(browser, origin, pagePath);
    }
    for (let run = 1; run <= options.runs; ++run) {
      // Alternate which page goes first, so neither always follows the other.
      const order = run % 2 ? ['program', 'minimal'] : ['minimal', 'program'];
      for (const who of order) {
        const runBrowser = browser || (await launch(options));
        let result;
        try {
          result = await measurePage(runBrowser, origin, pages[who]);
        } finally {
          if (!browser) await runBrowser.close();
        }
        results[who].push(result);
        const line = `${who} run=${run} first_frame_ms=${result.firstFrameMs.toFixed(1)} body_bytes=${result.bodyBytes} wire_bytes=${result.wireBytes}`;
        console.error(line);
        if (log) log.write(line + '\n');
        for (const problem of result.problems) {
          console.error(`  ${who}: ${problem}`);
          failed = true;
        }
      }
    }

    const carveBrowser = browser || (await launch(options));
    let carveBrowserLine;
    try {
      carveBrowserLine = fs.existsSync(path.join(options.root, options.carve))
        ? await carveInBrowser(carveBrowser, origin, options.carve, options.carveRuns)
        : `carve_timer: ${options.carve} is missing`;
    } finally {
      if (!browser) await carveBrowser.close();
    }
    const carveNodeLine = carveInNode(options, options.carveRuns);

    const row = (label, a, b, limit, digits) => {
      const ratio = b.median > 0 ? a.median / b.median : 0;
      const cell = (s) => `${s.min.toFixed(digits)} / ${s.median.toFixed(digits)} / ${s.max.toFixed(digits)}`;
      console.log(`${label.padEnd(24)} ${cell(a).padStart(30)} ${cell(b).padStart(30)} ${ratio.toFixed(2).padStart(7)}  ${limit}`);
    };
    console.log(`\n${`${options.runs} runs, min / median / max`.padEnd(24)} ${'program'.padStart(30)} ${'minimal'.padStart(30)} ${'ratio'.padStart(7)}  target`);
    const figure = (who, key) => stats(results[who].map((r) => r[key]));
    row('first maze frame (ms)', figure('program', 'firstFrameMs'), figure('minimal', 'firstFrameMs'), 'ratio <= 1.25', 1);
    row('files loaded by (ms)', figure('program', 'loadedMs'), figure('minimal', 'loadedMs'), '-', 1);
    row('bytes loaded (bodies)', figure('program', 'bodyBytes'), figure('minimal', 'bodyBytes'), 'ratio <= 4', 0);
    row('bytes on the wire', figure('program', 'wireBytes'), figure('minimal', 'wireBytes'), '-', 0);
    // Each run loads both pages back to back, so the ratio within a run is
    // less at the mercy of whatever else the machine does meanwhile.
    const paired = stats(results.program.map((r, i) => r.firstFrameMs / results.minimal[i].firstFrameMs));
    console.log(`${'first frame, per run'.padEnd(24)} ${'ratio min / median / max'.padStart(61)} ${paired.median.toFixed(2).padStart(7)}  (${paired.min.toFixed(2)} / ${paired.median.toFixed(2)} / ${paired.max.toFixed(2)})`);
    for (const who of ['program', 'minimal']) {
      const files = results[who][0].files.map((f) => `${path.basename(new URL(f.name).pathname)} ${f.body}`);
      console.log(`${who} loads: ${files.join(', ')}`);
    }
    console.log(`\n${carveBrowserLine}\n${carveNodeLine}`);
  } finally {
    if (browser) await browser.close();
    server.close();
    if (log) log.end();
  }
  if (failed) {
    console.error('measure_web: a page failed (see above); its figures are not to be trusted');
    process.exitCode = 1;
  }
}

if (require.main === module) {
  main().catch((error) => {
    console.error(`measure_web: ${error.message}`);
    process.exit(1);
  });
} else {
  module.exports = { decodePng, checkMaze };
}
